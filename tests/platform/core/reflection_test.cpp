// Reflected fields of every kind: decoding from a scene through the builder, the spellings each
// kind accepts, writing back to JSON, the faults for wrong values, and editing through the engine.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// The numbers matter as well as the names: a field also accepts the integer, so 2 decodes to
// Frantic.
enum class Mood { Calm, Busy, Frantic };

} // namespace core_test

// Has to stand before the class that describes a Mood field, since the field's conversion takes
// its names from here.
template <>
struct platform::core::EnumNames<core_test::Mood> {
    // Used in both directions, for reading and writing. The refusal of an unknown name lists the
    // names in this order.
    static constexpr std::array<std::pair<core_test::Mood, const char*>, 3> values{
        {{core_test::Mood::Calm, "Calm"}, {core_test::Mood::Busy, "Busy"}, {core_test::Mood::Frantic, "Frantic"}}};
};

namespace core_test {

// Has one field of each kind that the tests cover, with defaults that differ from the values in
// kEveryField, so a field that was not decoded shows up.
class FieldKinds : public Behaviour {
    SCENTSTACK_TYPE(FieldKinds)

public:
    // The strings are the keys in scene files and in edits, and they appear in the messages that
    // the fault cases expect.
    static void describe(TypeBuilder<FieldKinds>& t) {
        t.field("flag", &FieldKinds::flag)
            .field("count", &FieldKinds::count)
            .field("speed", &FieldKinds::speed)
            .field("label", &FieldKinds::label)
            .field("size", &FieldKinds::size)
            .field("offset", &FieldKinds::offset)
            .field("turn", &FieldKinds::turn)
            .field("tint", &FieldKinds::tint)
            .field("mood", &FieldKinds::mood)
            .field("target", &FieldKinds::target)
            .field("probe", &FieldKinds::probe)
            .field("counts", &FieldKinds::counts)
            .field("targets", &FieldKinds::targets);
    }
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    EulerAngles turn;
    Color tint;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    // Holds a component and not an object, so a reference may leave the type out and let the
    // field's own type choose it.
    Ref<HookProbe> probe;
    std::vector<int> counts;
    std::vector<Ref<SceneObject>> targets;

    // Tells loading from editing: it must stay 0 after a load and go up once for each accepted
    // edit.
    int edits = 0;
    void onEdited() override { ++edits; }
};

} // namespace core_test

SCENTSTACK_REGISTER(core_test::FieldKinds, platform::core::Behaviour, "CoreFieldKinds")

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::objectDesc;

// The references point at ids of fieldScene. "#other" is described after the holder that names it,
// so a reference has to work before its target's place in the file is reached.
const nlohmann::json kEveryField = {
    {"flag", true},           {"count", -7},          {"speed", 2.5},         {"label", "hello"},
    {"size", {1, 2}},         {"offset", {1, 2, 3}},  {"turn", {10, 20, 30}}, {"tint", "#FF800040"},
    {"mood", "Busy"},         {"target", "#other"},   {"probe", "#other/HookProbe"},
    {"counts", {1, 2, 3}},    {"targets", {"#other", "#holder"}}};

class ReflectionTest : public CoreTest {
protected:
    // Holder (CoreFieldKinds with `fields`) and Level / Other (HookProbe).
    static SceneDesc fieldScene(const char* name, nlohmann::json fields) {
        // The holder must stay the first object and this its first component: the fault cases
        // expect paths that begin with objects[0].components[0]. Other is nested, so its id
        // "other" and its path "Level/Other" cannot be mixed up.
        return makeScene(name, {objectDesc("holder", "Holder", {componentDesc("CoreFieldKinds", std::move(fields))}),
                                objectDesc("level", "Level", {},
                                           {objectDesc("other", "Other", {componentDesc("HookProbe")})})});
    }
    // Replaces the current scene, so references to objects made before the call do not survive it.
    FieldKinds& loadHolder(nlohmann::json fields) {
        load(fieldScene("Fields", std::move(fields)));
        return *scene().find("Holder")->get<FieldKinds>();
    }
    // Looked up through Level on each call, which keeps it apart from a root object of the same
    // name.
    SceneObject& other() { return scene().find("Level")->transform().find("Other")->object(); }
    // The field must exist, as the result of the lookup is followed unchecked.
    static nlohmann::json written(const Component& c, const char* field) { return c.type().findField(field)->toJson(c); }
};

TEST_F(ReflectionTest, EveryKindDecodesFromASceneFile) {
    FieldKinds& f = loadHolder(kEveryField);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.count, -7);
    EXPECT_EQ(f.speed, 2.5f);
    EXPECT_EQ(f.label, "hello");
    EXPECT_EQ(f.size, glm::vec2(1, 2));
    EXPECT_EQ(f.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(f.turn.degrees, glm::vec3(10, 20, 30));
    // From #FF800040: FF is 255 and gives 1, 80 is 128, 00 is 0, and the last pair 40 is 64 and
    // sets the alpha.
    EXPECT_EQ(f.tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(f.mood, Mood::Busy);
    EXPECT_EQ(f.target.get(), &other());
    EXPECT_EQ(f.probe.get(), other().get<HookProbe>());
    EXPECT_THAT(f.counts, ElementsAre(1, 2, 3));
    ASSERT_EQ(f.targets.size(), 2u);
    EXPECT_EQ(f.targets[0].get(), &other());
    // The holder refers to itself by its own id, which works like any other reference.
    EXPECT_EQ(f.targets[1].get(), &f.object());
    EXPECT_EQ(f.edits, 0) << "loading is not editing";
}

TEST_F(ReflectionTest, PlainFieldsRoundTripThroughTheirJson) {
    FieldKinds& loaded = loadHolder(kEveryField);
    FieldKinds& fresh = scene().createObject("Fresh").add<FieldKinds>();
    // The fields that hold handles are left out; what they write has its own test below.
    for (const char* field : {"flag", "count", "speed", "label", "size", "offset", "turn", "tint", "mood", "counts"}) {
        const nlohmann::json j = written(loaded, field);
        engine.editField(fresh, field, j);
        // The JSON forms are compared and not the members, so one loop serves every kind.
        EXPECT_EQ(written(fresh, field), j) << field;
    }
    EXPECT_EQ(written(loaded, "mood"), "Busy") << "enums are written by name";
    EXPECT_EQ(written(loaded, "tint"), nlohmann::json({1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
}

TEST_F(ReflectionTest, HandlesAreWrittenAsScenePaths) {
    FieldKinds& f = loadHolder(kEveryField);
    // The file said "#other", an id. What is written is the path in the scene, so the text differs
    // from what was loaded.
    EXPECT_EQ(written(f, "target"), "#Level/Other");
    EXPECT_EQ(written(f, "probe"), "#Level/Other/HookProbe");
    EXPECT_EQ(written(f, "targets"), nlohmann::json({"#Level/Other", "#Holder"}));
    engine.destroy(other());
    EXPECT_EQ(written(f, "target"), nullptr) << "a handle to a destroyed object is written as null";
}

// Other spellings each kind accepts, seen through what the field writes back.
struct SpellingCase {
    // The case is loaded as the holder's only field; the others keep their defaults.
    const char* field;
    nlohmann::json value;
    // What the field must write back. It differs from the input where several spellings lead to
    // one value.
    nlohmann::json written;
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.field << " = " << c.value.dump(); }

class FieldSpellingTest : public ReflectionTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(FieldSpellingTest, Decodes) {
    const auto& c = GetParam();
    // Builds a JSON object with one key, the field's name.
    FieldKinds& f = loadHolder({{c.field, c.value}});
    EXPECT_EQ(written(f, c.field), c.written) << c.field << " = " << c.value.dump();
}

// A colour without alpha gets 1, both as three numbers and as "#00ff00". An enum given as 2 is
// written by its name. "#other" alone is enough for a component field, which finds the HookProbe
// on that object by itself. Null and an empty list are accepted values and come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Core, FieldSpellingTest,
    ::testing::Values(SpellingCase{"speed", 3, 3.0f}, SpellingCase{"offset", {1, 2.5, -3}, {1.0f, 2.5f, -3.0f}},
                      SpellingCase{"tint", {0.5, 0.25, 1}, {0.5f, 0.25f, 1.0f, 1.0f}},
                      SpellingCase{"tint", {0, 0, 0, 0.5}, {0.0f, 0.0f, 0.0f, 0.5f}},
                      SpellingCase{"tint", "#00ff00", {0.0f, 1.0f, 0.0f, 1.0f}}, SpellingCase{"mood", 2, "Frantic"},
                      SpellingCase{"probe", "#other", "#Level/Other/HookProbe"}, SpellingCase{"target", nullptr, nullptr},
                      SpellingCase{"counts", nlohmann::json::array(), nlohmann::json::array()}));

// A wrong value refuses the whole file, naming the file, the JSON path and the fault.
struct FaultCase {
    const char* field;
    nlohmann::json value;
    // For a bad element it includes the index, as in "offset[1]"; for a fault of the whole value
    // it is the field's name.
    const char* where; // appended to "objects[0].components[0].fields."
    const char* fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.field << " = " << c.value.dump(); }

class FieldFaultTest : public ReflectionTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FieldFaultTest, RefusesTheFileAndSaysWhereAndWhy) {
    const auto& c = GetParam();
    // Stands for the old scene. If the load tore that down before it had decoded the new file,
    // this object would be gone and its hooks would be in the journal.
    probeObject("Before");
    hooks.clear();
    // Adding the scene only makes it available. The decoding, and so the fault, belongs to
    // loadScene inside the try.
    source->addScene(fieldScene("Faulty", {{c.field, c.value}}));
    try {
        engine.loadScene("Faulty");
        // Reached only if the faulty file was accepted.
        ADD_FAILURE() << "no LoadError for " << c.field << " = " << c.value.dump();
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string("scenes/Faulty.json: objects[0].components[0].fields.") + c.where +
                                        ": " + c.fault));
    }
    EXPECT_EQ(scene().name(), "Empty") << "the old scene stays";
    EXPECT_TRUE(scene().find("Before").valid());
    EXPECT_THAT(hooks.entries(), IsEmpty()) << "no hook ran for the refused file nor for the old scene";
}

// Numbers are not bent to fit: 1.5 is refused for an integer and not rounded, and 3000000000 is
// refused because it exceeds 2147483647. References fail in separate ways: no such id, a component
// where an object is wanted, an object without the component, and a component that exists but has
// the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Core, FieldFaultTest,
    ::testing::Values(
        FaultCase{"flag", 1, "flag", "expected a boolean, found an integer"},
        FaultCase{"count", 1.5, "count", "expected an integer, found 1.5"},
        FaultCase{"count", "7", "count", "expected an integer, found a string"},
        FaultCase{"count", 3000000000u, "count", "integer 3000000000 is out of range (-2147483648 to 2147483647)"},
        FaultCase{"speed", "fast", "speed", "expected a number, found a string"},
        FaultCase{"label", 5, "label", "expected a string, found an integer"},
        FaultCase{"size", {1, 2, 3}, "size", "expected an array of 2 numbers, found 3 elements"},
        FaultCase{"offset", {1, "x", 3}, "offset[1]", "expected a number, found a string"},
        FaultCase{"turn", nlohmann::json::object(), "turn", "expected an array of 3 numbers, found an object"},
        FaultCase{"tint", "#12345", "tint", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\""},
        FaultCase{"tint", {1, 2}, "tint", "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\", found 2 elements"},
        FaultCase{"tint", {1, true, 1}, "tint[1]", "expected a number, found a boolean"},
        FaultCase{"mood", "Sleepy", "mood", "unknown value \"Sleepy\" (one of: Calm, Busy, Frantic)"},
        FaultCase{"mood", 9, "mood", "no value numbered 9"},
        FaultCase{"mood", true, "mood", "expected a name or an integer, found a boolean"},
        FaultCase{"target", "other", "target", "expected a reference \"#id\" or \"#id/Type\", found \"other\""},
        FaultCase{"target", "#nobody", "target", "no object with id \"nobody\" in this file"},
        FaultCase{"target", "#other/HookProbe", "target",
                  "\"#other/HookProbe\" names a component; this field holds an object"},
        FaultCase{"probe", "#holder", "probe", "object \"#holder\" has no HookProbe"},
        FaultCase{"probe", "#holder/CoreFieldKinds", "probe", "\"#holder/CoreFieldKinds\" is not a HookProbe"},
        FaultCase{"probe", "#other/NoSuchType", "probe", "object \"#other\" has no NoSuchType"},
        FaultCase{"counts", 5, "counts", "expected an array, found an integer"},
        FaultCase{"counts", {1, "two"}, "counts[1]", "expected an integer, found a string"},
        FaultCase{"targets", {"#other", 3}, "targets[1]", "expected a reference"},
        FaultCase{"nope", 1, "nope", "unknown field \"nope\" of CoreFieldKinds"}));

TEST_F(ReflectionTest, TheBuilderRefusesUnknownTypesAndDuplicateIds) {
    source->addScene(makeScene("UnknownType", {objectDesc("a", "A", {componentDesc("NoSuchComponent")})}));
    // The inner catch checks the text and throws again, so that the outer check still sees the
    // exception and its type. Without the second throw it would report that nothing was thrown.
    EXPECT_THROW(
        {
            try {
                engine.loadScene("UnknownType");
            } catch (const LoadError& e) {
                EXPECT_THAT(e.what(), HasSubstr("objects[0].components[0].type: unknown component type \"NoSuchComponent\""));
                throw;
            }
        },
        LoadError);
    // The names differ, so only the shared id can be the fault. It is reported at the second
    // object, where the repetition shows.
    source->addScene(makeScene("TwoIds", {objectDesc("a", "A"), objectDesc("a", "B")}));
    EXPECT_THROW(
        {
            try {
                engine.loadScene("TwoIds");
            } catch (const LoadError& e) {
                EXPECT_THAT(e.what(), HasSubstr("objects[1].id: duplicate id \"a\""));
                throw;
            }
        },
        LoadError);
}

TEST_F(ReflectionTest, EditFieldSetsTheValueAndRunsOnEdited) {
    // Loaded with no fields at all, which is accepted and leaves the defaults.
    FieldKinds& f = loadHolder(nlohmann::json::object());
    engine.editField(f, "speed", 4.5);
    EXPECT_EQ(f.speed, 4.5f);
    EXPECT_EQ(f.edits, 1);
    engine.editField(f, "target", "#Level/Other");
    EXPECT_EQ(f.target.get(), &other()) << "an edit names objects by their scene path";
    EXPECT_EQ(f.edits, 2);
    // Another component type, whose onEdited writes to the journal: the hook runs on the component
    // that was edited.
    engine.editField(*other().get<HookProbe>(), "value", 12);
    EXPECT_EQ(other().get<HookProbe>()->value, 12);
    EXPECT_EQ(hooks.count("Other.onEdited"), 1);
}

TEST_F(ReflectionTest, EditFieldRefusesWrongValuesAndLeavesTheFieldAlone) {
    // Starts from values other than the defaults, so a field that a refused edit had reset would
    // be noticed.
    FieldKinds& f = loadHolder({{"count", 3}, {"counts", {1, 2}}});
    struct Refusal {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // In {1, "x"} the first element is good and the second is not. The list must still hold 1, 2
    // afterwards, so nothing may reach the field before the whole value has been decoded. These
    // messages begin with the type and the field, as an edit has no file or JSON path to name.
    for (const Refusal& r : {Refusal{"count", "three", "CoreFieldKinds.count: expected an integer, found a string"},
                             Refusal{"counts", {1, "x"}, "CoreFieldKinds.counts[1]: expected an integer, found a string"},
                             Refusal{"missing", 1, "CoreFieldKinds has no field \"missing\""}}) {
        try {
            engine.editField(f, r.field, r.value);
            ADD_FAILURE() << "no LoadError for " << r.field;
        } catch (const LoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(r.message));
        }
    }
    EXPECT_EQ(f.count, 3);
    EXPECT_THAT(f.counts, ElementsAre(1, 2));
    EXPECT_EQ(f.edits, 0) << "a refused edit runs no onEdited";
}

// Edits name objects by their scene path, as the state dump writes them.
struct PathCase {
    const char* field;
    const char* value;
    // Compared as a path, because the test makes several objects that share a name.
    const char* expectedObject; // path of the object the handle must reach
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.field << " = " << c.value; }

class EditByPathTest : public ReflectionTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(EditByPathTest, ReachesTheObjectAtThatPath) {
    const auto& c = GetParam();
    FieldKinds& f = loadHolder(nlohmann::json::object());
    // Same names at the root: only the path tells them apart. One nested object is named like a
    // registered type, as objects often are named after what they carry.
    scene().createObject("Other").add<HookProbe>();
    // With this object in place, "#Level/CoreFieldKinds" could be read as a component of that type
    // on Level or as a child object of that name. The cases expect the child.
    scene().createObject("CoreFieldKinds", scene().find("Level").get()).add<HookProbe>();
    scene().createObject("CoreFieldKinds").add<HookProbe>();
    EXPECT_NO_THROW(engine.editField(f, c.field, c.value));
    // A component handle is checked before it is followed, since following an empty one throws.
    // That way a failed lookup ends as a plain null for the check below.
    const SceneObject* reached = std::string(c.field) == "probe" ? (f.probe ? &f.probe->object() : nullptr) : f.target.get();
    // Has to stop the test here, because the next line follows the pointer.
    ASSERT_NE(reached, nullptr) << c.value;
    EXPECT_EQ(reached->path(), c.expectedObject) << c.value;
}

// The first three cases must pass over the root object Other, and the last two the root object
// CoreFieldKinds. A component field takes the path with or without the type at its end.
INSTANTIATE_TEST_SUITE_P(Core, EditByPathTest,
                         ::testing::Values(PathCase{"target", "#Level/Other", "Level/Other"},
                                           PathCase{"probe", "#Level/Other", "Level/Other"},
                                           PathCase{"probe", "#Level/Other/HookProbe", "Level/Other"},
                                           PathCase{"target", "#Level/CoreFieldKinds", "Level/CoreFieldKinds"},
                                           PathCase{"probe", "#Level/CoreFieldKinds/HookProbe", "Level/CoreFieldKinds"}));

} // namespace
} // namespace core_test
