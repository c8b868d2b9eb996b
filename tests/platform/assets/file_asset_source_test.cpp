// Loading scene, template, settings and material files: what a good file builds, and the exact
// message every kind of broken file gives.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/assets/file_asset_source.h"
#include "platform/assets/json_document.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

using namespace platform::core;
namespace fs = std::filesystem;

namespace {

// Writes small asset folders of JSON to a temporary directory, loads them through a real Engine,
// and checks either the scene that comes out or the text of the LoadError. The types declared
// first exist so that the files have components, settings and reference fields to name. The
// fixture lays down a valid project, and a test then overwrites or adds the files it is about.
// Order matters: project.json and the scene list are read while the engine is being made, so they
// must be written before engine() is called, whereas scene files are read at the load. Expected
// places in messages are computed from the test's own text by placeOf.
class LoaderLevel : public SettingsAsset {
    SCENTSTACK_TYPE(LoaderLevel)
public:
    int levelIndex = 0;
    // Lets a settings asset name a template, which gives the self-containing template test a path
    // that runs through a settings file.
    AssetRef<ObjectTemplate> prefab;
    static void describe(TypeBuilder<LoaderLevel>& t) {
        t.field("levelIndex", &LoaderLevel::levelIndex).field("prefab", &LoaderLevel::prefab);
    }
};

// Carries plain numbers, object and component references, a list, and links to template, settings
// and material assets, so that one component can exercise the different value forms a scene file
// may use.
class LoaderProbe : public Behaviour {
    SCENTSTACK_TYPE(LoaderProbe)
public:
    // The default differs from the 2.5 in the scene file, so the check on speed fails if the field
    // is left unread.
    float speed = 1;
    int count = 0;
    Ref<SceneObject> target;
    // A reference to a component, written "#id/Type" in the files. The type found must fit:
    // pointing it at a LoaderOther is one of the refused cases.
    Ref<LoaderProbe> peer;
    std::vector<Ref<SceneObject>> list;
    AssetRef<ObjectTemplate> spawn;
    AssetRef<LoaderLevel> level;
    AssetRef<Material> material;
    // The names given here are the keys a file uses under "fields" and the names the expected
    // messages quote. Renaming one breaks the JSON in the tests, since an unknown key is refused.
    static void describe(TypeBuilder<LoaderProbe>& t) {
        t.field("speed", &LoaderProbe::speed)
            .field("count", &LoaderProbe::count)
            .field("target", &LoaderProbe::target)
            .field("peer", &LoaderProbe::peer)
            .field("list", &LoaderProbe::list)
            .field("spawn", &LoaderProbe::spawn)
            .field("level", &LoaderProbe::level)
            .field("material", &LoaderProbe::material);
    }
};

// Has no fields of its own. It serves as a valid component of the wrong type for `peer`, and as
// cheap filler where a test needs more components than an object may have.
class LoaderOther : public Behaviour {
    SCENTSTACK_TYPE(LoaderOther)
};

} // namespace

// The quoted names are what "type" and "creationOrder" in the files refer to. The base given
// matters too: LoaderLevel is registered as a SettingsAsset, which is why naming it in the
// creation order is refused as not being a component type.
SCENTSTACK_REGISTER(LoaderOther, Behaviour, "LoaderOther")
SCENTSTACK_REGISTER(LoaderLevel, SettingsAsset, "LoaderLevel")
SCENTSTACK_REGISTER(LoaderProbe, Behaviour, "LoaderProbe")

namespace {

// Gives every test its own folder holding a minimal valid project, so a test only has to write the
// file whose content it examines.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': the folder is one level, so that TearDown removes all of it.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test programs running at the same time apart, and the test name
        // separates the tests within one run.
        root = fs::temp_directory_path() / ("scentstack-loader-" + std::to_string(::getpid()) + "-" + name);
        // A run that was cut short may have left a folder with the same name, and its old files
        // would mix with the new ones.
        fs::remove_all(root);
        for (const char* d : {"scenes", "templates", "settings", "materials"}) fs::create_directories(root / d);
        write("project.json", R"({"creationOrder": ["*"]})");
        // Main is the only entry, so its build index is 0. Scenes outside this list can still be
        // loaded by name, as the tests with Broken and Fifo do.
        write("scenes/index.json", R"({"scenes": ["Main"]})");
        // The root refers to itself by "#self", an id that belongs to this template file. It shows
        // whether each instance gets its own reference instead of sharing one. The child Cap is
        // there for an override to address.
        write("templates/Thing.json", R"({"name": "Thing", "components": [{"type": "LoaderProbe", "fields": {"target": "#self"}}], "id": "self",
            "children": [{"name": "Cap", "components": [{"type": "LoaderProbe"}]}]})");
        write("settings/Level3.json", R"({"type": "LoaderLevel", "fields": {"levelIndex": 3}})");
        write("materials/Gold.json", R"({"color": "#FFCC00", "texture": "stripes"})");
    }
    // Removing the tree deletes symbolic links themselves and not what they point to, so the link
    // to /dev/zero made by one test is harmless here.
    void TearDown() override { fs::remove_all(root); }

    // Replaces the file if it exists. The directory must be there already, because a file stream
    // creates none; tests using `levels` or `audio` make them first. The temporary stream closes
    // at the end of the statement, so the text is on disk before the next load.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    // Builds a new engine over the folder as it stands now. A fault in project.json or in the
    // scene list already throws LoadError from here, before a scene is asked for.
    std::unique_ptr<Engine> engine() {
        auto e = std::make_unique<Engine>(std::make_shared<platform::assets::FileAssetSource>(root));
        e->log().setEcho(false);
        return e;
    }
    // The message of the LoadError that loading scene `text` gives (empty if it loads).
    std::string loadError(const std::string& text) {
        write("scenes/Main.json", text);
        // Made outside the try block: a fault in the project files would leave this helper as an
        // exception instead of being returned as the scene's message.
        auto e = engine();
        try {
            e->loadScene("Main");
        } catch (const LoadError& err) {
            return err.what();
        }
        // An empty string means that the scene loaded. The test of the size bounds relies on this
        // for its accepted case.
        return "";
    }

    fs::path root;
};

TEST_F(AssetFolder, BuildsObjectsFieldsReferencesAndAssets) {
    // Object `a` refers to `b`, which comes later in the file, so references can only be settled
    // once the ids of the whole file are known. The list ends in null to show that an empty
    // reference is a legal element.
    write("scenes/Main.json", R"({"objects": [
        {"id": "a", "name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "LoaderProbe", "fields": {"speed": 2.5, "count": 4, "target": "#b", "peer": "#b/LoaderProbe",
            "list": ["#a", "#b", null], "spawn": "@templates/Thing", "level": "@settings/Level3", "material": "@materials/Gold"}}]},
        {"id": "b", "name": "B", "active": false, "components": [{"type": "LoaderProbe", "enabled": false}],
         "children": [{"name": "C"}]},
        {"template": "@templates/Thing", "id": "t", "name": "Spawned", "position": [0, 0, 9],
         "overrides": [{"child": "Cap", "component": "LoaderProbe", "field": "target", "value": "#a"}]}
    ]})");
    auto e = engine();
    e->loadScene("Main");
    Scene& s = e->scene();
    EXPECT_EQ(s.name(), "Main");
    EXPECT_EQ(s.buildIndex(), 0);
    auto a = s.find("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
    // The file gives rotation as angles in degrees. The tolerance allows for rounding in the
    // conversion to and from the stored rotation.
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3);
    auto* p = a->get<LoaderProbe>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 4);
    // B is written as inactive, hence the lookup that covers inactive objects too. References to
    // it must resolve all the same.
    auto b = s.findIncludingInactive("B");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(p->target.get(), b.get());
    EXPECT_EQ(p->peer.get(), b->get<LoaderProbe>());
    EXPECT_FALSE(b->get<LoaderProbe>()->enabled());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), a.get());
    // The null keeps its slot, so the list has three elements and the last is an empty reference.
    EXPECT_FALSE(p->list[2]);
    EXPECT_EQ(p->level->levelIndex, 3);
    // The file's colour is #FFCC00, and its green part CC is 204, which gives 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(p->material->baseColor.g, 0.8f);
    EXPECT_EQ(p->material->texture, "stripes");
    ASSERT_TRUE(p->spawn);
    // The instance: its own reference points at its own root, the override at the scene's object.
    auto t = s.find("Spawned");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->transform().position().z, 9.0f);
    EXPECT_EQ(t->get<LoaderProbe>()->target.get(), t.get());
    // "#a" in an override is looked up among the ids of the scene file, not those of the template,
    // so Cap inside the instance ends up pointing at A.
    EXPECT_EQ(t->transform().find("Cap")->object().get<LoaderProbe>()->target.get(), a.get());
    // Instantiating the same template at run time remaps inside each copy.
    SceneObject& spawned = e->instantiate(*p->spawn);
    // The target must be the new copy, not the template's own root nor the instance the scene
    // already placed.
    EXPECT_EQ(spawned.get<LoaderProbe>()->target.get(), &spawned);
}

struct BrokenCase {
    const char* label;
    const char* text;
    const char* at;      // the text where the fault is reported: its first occurrence in `text`
    const char* message; // what follows "<file>:<line>:<column>: "
};

// "line:column: " of the first occurrence of `marker` in `text`, 1-based.
std::string placeOf(const std::string& text, const std::string& marker) {
    // An empty marker stands for the end of the text, where a truncated file is reported. Any
    // other marker must occur in the text, since the line count below runs up to the position
    // found.
    const size_t at = marker.empty() ? text.size() : text.find(marker);
    const size_t lineStart = text.rfind('\n', at);
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    // In the truncated case the newline is at index 13 and the text ends at 28, so the column is
    // 28 - 14 + 1 = 15 and the result is "2:15: ". On the first line there is no newline before
    // the marker and the column is simply the index plus one.
    const size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

class BrokenScene : public AssetFolder, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, IsRefusedWithFileAndPlace) {
    const BrokenCase& c = GetParam();
    const std::string message = loadError(c.text);
    const std::string expected = (root / "scenes" / "Main.json").string() + ":" + placeOf(c.text, c.at) + c.message;
    // Only the beginning is compared, because some messages go on with the reason of a nested
    // failure, as for an asset that cannot be loaded.
    EXPECT_TRUE(message.starts_with(expected)) << c.label << "\n  got: " << message << "\n want: " << expected;
}

// Each marker must first occur at the faulty value, so some include the characters after it. For
// the duplicate id, `"a"}]` skips the first "a", which is followed by a comma after its brace. An
// unknown component field is reported at its value, an unknown object key at the key itself.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScene,
    ::testing::Values(
        BrokenCase{"truncated", "{\"objects\": [\n  {\"name\": \"A\"", "", "unexpected end of file"},
        BrokenCase{"unknown component", "{\"objects\": [\n {\"components\": [{\"type\": \"Nope\"}]}]}", "\"Nope\"",
                   "objects[0].components[0].type: unknown component type \"Nope\""},
        BrokenCase{"unknown field", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"sped\": 1}}]}]}", "1}",
                   "objects[0].components[0].fields.sped: unknown field \"sped\" of LoaderProbe"},
        BrokenCase{"wrong kind", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"count\": 1.5}}]}]}", "1.5",
                   "objects[0].components[0].fields.count: expected an integer, found 1.5"},
        BrokenCase{"broken reference", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"target\": \"#ghost\"}}]}]}",
                   "\"#ghost\"", "objects[0].components[0].fields.target: no object with id \"ghost\" in this file"},
        BrokenCase{"bad list element", "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"list\": [\"#a\", 7]}}]}]}",
                   "7]", "objects[0].components[0].fields.list[1]: expected a reference \"#id\" or \"#id/Type\", found an integer"},
        BrokenCase{"component of wrong type", "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"LoaderOther\"}, {\"type\": \"LoaderProbe\", \"fields\": {\"peer\": \"#a/LoaderOther\"}}]}]}",
                   "\"#a/LoaderOther\"", "objects[0].components[1].fields.peer: \"#a/LoaderOther\" is not a LoaderProbe"},
        BrokenCase{"duplicate id", "{\"objects\": [{\"id\": \"a\"}, {\"id\": \"b\", \"children\": [{\"id\": \"a\"}]}]}", "\"a\"}]",
                   "objects[1].children[0].id: duplicate id \"a\""},
        BrokenCase{"unknown object key", "{\"objects\": [{\"nmae\": \"A\"}]}", "\"nmae\"", "objects[0].nmae: unknown field 'nmae'"},
        BrokenCase{"missing asset", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"level\": \"@settings/Nope\"}}]}]}",
                   "\"@settings/Nope\"", "objects[0].components[0].fields.level: cannot load \"@settings/Nope\": "},
        BrokenCase{"escaping asset name", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"material\": \"@materials/../x\"}}]}]}",
                   "\"@materials/../x\"", "objects[0].components[0].fields.material: cannot load \"@materials/../x\": bad asset name \"../x\""},
        BrokenCase{"asset of the wrong kind", "{\"objects\": [{\"components\": [{\"type\": \"LoaderProbe\", \"fields\": {\"spawn\": \"@settings/Level3\"}}]}]}",
                   "\"@settings/Level3\"", "objects[0].components[0].fields.spawn: expected an asset \"@templates/name\", found \"@settings/Level3\""},
        BrokenCase{"override of a missing child", "{\"objects\": [{\"template\": \"@templates/Thing\", \"overrides\": [{\"child\": \"Lid\", \"component\": \"LoaderProbe\", \"field\": \"speed\", \"value\": 1}]}]}",
                   "\"Lid\"", "objects[0].overrides[0].child: the template instance has no child \"Lid\""}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "unknown field" becomes
        // "unknown_field". The labels must stay distinct after this replacement, as the names have
        // to be unique.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The template is only named by a field and never placed, yet its fault stops the scene load. The
// message has to point into Bad.json, where the wrong value stands.
TEST_F(AssetFolder, BrokenTemplateNamedByAFieldRefusesTheScene) {
    write("templates/Bad.json", R"({"components": [{"type": "LoaderProbe", "fields": {"count": "x"}}]})");
    const std::string message =
        loadError(R"({"objects": [{"components": [{"type": "LoaderProbe", "fields": {"spawn": "@templates/Bad"}}]}]})");
    EXPECT_NE(message.find((root / "templates" / "Bad.json").string() + ":1:"), std::string::npos) << message;
    EXPECT_NE(message.find("components[0].fields.count: expected an integer, found a string"), std::string::npos) << message;
}

TEST_F(AssetFolder, ATemplateThatContainsItselfIsRefusedOnEveryPath) {
    // The harmless child comes first so that the fault lies at index 1, which shows that the
    // message gives the real position in the list.
    const std::string loop = R"({"name": "Loop", "children": [{"name": "Inner"}, {"template": "@templates/Loop"}]})";
    write("templates/Loop.json", loop);
    // Neither file names itself; the loop closes only through the other one. The message has to
    // say which template it runs through.
    write("templates/Ping.json", R"({"children": [{"template": "@templates/Pong"}]})");
    write("templates/Pong.json", R"({"children": [{"template": "@templates/Ping"}]})");
    write("settings/Holder.json", R"({"type": "LoaderLevel", "fields": {"prefab": "@templates/Loop"}})");
    const std::string loopFault = (root / "templates" / "Loop.json").string() + ":" + placeOf(loop, "\"@templates/Loop\"") +
                                  "children[1].template: template \"Loop\" contains itself";
    const struct {
        const char* path;
        std::string scene;
        std::string fault;
    } cases[] = {
        {"an instance in the scene", R"({"objects": [{"template": "@templates/Loop"}]})", loopFault},
        {"a field of the scene", R"({"objects": [{"components": [{"type": "LoaderProbe", "fields": {"spawn": "@templates/Loop"}}]}]})",
         loopFault},
        {"a field of a settings asset", R"({"objects": [{"components": [{"type": "LoaderProbe", "fields": {"level": "@settings/Holder"}}]}]})",
         loopFault},
        {"two templates that place each other", R"({"objects": [{"template": "@templates/Ping"}]})",
         "children[0].template: template \"Ping\" contains itself through \"Pong\""},
    };
    // Getting a message back at all is part of the check, since following the loop without
    // noticing it would never finish building.
    for (const auto& c : cases) {
        const std::string message = loadError(c.scene);
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.path << "\n  got: " << message;
    }
}

TEST_F(AssetFolder, FailedLoadKeepsTheCurrentScene) {
    write("scenes/Main.json", R"({"objects": [{"name": "Keep"}]})");
    write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    auto e = engine();
    e->loadScene("Main");
    // A direct load throws to its caller, whereas a requested one is carried out inside runFrame,
    // which returns normally and leaves the error in the log. Both must leave Keep in place.
    EXPECT_THROW(e->loadScene("Broken"), LoadError);
    EXPECT_TRUE(e->scene().find("Keep"));
    // A load asked for during play fails at the end of the frame, is logged, and the scene stays.
    e->requestSceneLoad("Broken");
    e->runFrame(1.0f / 60);
    EXPECT_TRUE(e->scene().find("Keep"));
    EXPECT_TRUE(e->log().contains("unknown component type \"Nope\""));
}

TEST_F(AssetFolder, ProjectFilesAreCheckedToo) {
    write("scenes/index.json", R"({"scenes": ["../outside"]})");
    try {
        // No scene is loaded: making the engine has to be enough to refuse the list.
        engine();
        FAIL() << "a scene list naming a path outside the assets folder was accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes[0]: bad scene name \"../outside\""), std::string::npos) << e.what();
    }
}

TEST_F(AssetFolder, ProjectSettingsAreRefusedAtTheFaultyPlace) {
    struct Case {
        const char* text;
        const char* at; // where the fault is reported: the first occurrence in `text`
        const char* message;
    };
    // As in the scene table, a marker with a closing bracket picks the last entry. In `["*",
    // "LoaderProbe", "*"]` the text `"*"]` matches only the second star, the one to be reported.
    const Case cases[] = {
        {R"({"creationOrder": ["LoaderProbe", "Nope"]})", "\"Nope\"", "creationOrder[1]: unknown component type \"Nope\""},
        {R"({"creationOrder": ["LoaderLevel"]})", "\"LoaderLevel\"", "creationOrder[0]: \"LoaderLevel\" is not a component type"},
        {R"({"creationOrder": ["*", "LoaderProbe", "*"]})", "\"*\"]", "creationOrder[2]: \"*\" appears more than once"},
        {R"({"creationOrder": ["LoaderProbe", "*", "LoaderProbe"]})", "\"LoaderProbe\"]",
         "creationOrder[2]: \"LoaderProbe\" appears more than once"},
        {R"({"targetFrameRate": 0})", "0", "targetFrameRate: the target frame rate must be at least 1, found 0"},
        {R"({"targetFrameRate": -30})", "-30", "targetFrameRate: the target frame rate must be at least 1, found -30"},
    };
    for (const Case& c : cases) {
        write("project.json", c.text);
        // The whole message is compared here, not just its start. For the rate of -30 the value
        // begins at column 21, so the place is "1:21: ".
        const std::string expected = (root / "project.json").string() + ":" + placeOf(c.text, c.at) + c.message;
        try {
            engine();
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), expected) << c.text;
        }
    }
    // A rate of 1 is the lowest accepted value, and the order may name types on both sides of the
    // star.
    write("project.json", R"({"creationOrder": ["LoaderOther", "*", "LoaderProbe"], "targetFrameRate": 1})");
    EXPECT_EQ(engine()->project().targetFrameRate, 1);
}

// `count` copies of `item` joined by commas.
std::string repeated(const std::string& item, int count) {
    std::string text;
    // The comma goes before every item but the first, so `repeated("{}", 3)` gives "{},{},{}" and
    // the result fits between brackets. A count of 0 gives an empty text.
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text;
}

TEST_F(AssetFolder, WhatOneFileMayExpandToIsBoundedWhereverItIsBuilt) {
    // A template's root counts as well: 1000 children and the root make 1001 objects, one over the
    // bound.
    write("templates/Wide.json", R"({"name": "Wide", "children": [)" + repeated("{}", 1000) + "]}");
    write("templates/Thirty.json", R"({"children": [)" + repeated("{}", 29) + "]}");
    // The file itself is small, but each of its 40 children expands to 30 objects, so it makes 1 +
    // 40 * 30 = 1201. Only counting the placed templates reveals that.
    write("templates/Nested.json", R"({"children": [)" + repeated(R"({"template": "@templates/Thirty"})", 40) + "]}");
    write("templates/Busy.json", R"({"components": [)" + repeated(R"({"type": "LoaderOther"})", 33) + "]}");
    // Makes 300 objects, well inside the bound of one template, so 200 of them test the scene's
    // own bound. The first 166 make 49,800, and the next, objects[166], would bring the total to
    // 50,100, past 50,000.
    write("templates/ThreeHundred.json", R"({"children": [)" + repeated("{}", 299) + "]}");
    const std::string scene = (root / "scenes" / "Main.json").string();
    const std::string tooWide = "the template \"Wide\" makes more than 1000 objects, counting the templates it places";
    const struct {
        const char* what;
        std::string scene;
        std::string fault;
    } cases[] = {
        {"a template of 1,001 objects placed by the scene", R"({"objects": [{"template": "@templates/Wide"}]})",
         scene + ":1:14: objects[0]: " + tooWide},
        {"the same named by a field, built at run time", R"({"objects": [{"components": [{"type": "LoaderProbe", "fields": {"spawn": "@templates/Wide"}}]}]})",
         (root / "templates" / "Wide.json").string() + ":1:1: " + tooWide},
        {"templates that place templates", R"({"objects": [{"template": "@templates/Nested"}]})",
         "objects[0]: the template \"Nested\" makes more than 1000 objects, counting the templates it places"},
        {"an object with 33 components", R"({"objects": [{"template": "@templates/Busy"}]})",
         "components: 33 components, more than the 32 an object may have"},
        {"a scene of 60,000 objects", R"({"objects": [)" + repeated(R"({"template": "@templates/ThreeHundred"})", 200) + "]}",
         "objects[166]: the scene makes more than 50000 objects, counting what its templates and object lists make"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError(c.scene);
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << "\n  got: " << message;
    }
    // Two templates of 300 and 30 objects stay within the bounds, which shows that the checks do
    // not refuse ordinary nesting.
    EXPECT_EQ(loadError(R"({"objects": [{"template": "@templates/ThreeHundred"}, {"template": "@templates/Thirty"}]})"), "");
}

TEST_F(AssetFolder, AFileOfTooManyValuesIsRefusedAtTheValueThatCrossesTheBound) {
    const std::size_t bound = platform::assets::JsonDocument::maxValues;
    // An unknown key's array is refused by the count before anything looks at the key.
    write("settings/Huge.json", R"({"type": "LoaderLevel", "junk": [)" + repeated("0", int(bound)) + "]}");
    // The settings file is read only because a field of the scene names it, so the bound must hold
    // for assets reached through a reference as well.
    write("scenes/Main.json", R"({"objects": [{"components": [{"type": "LoaderProbe", "fields": {"level": "@settings/Huge"}}]}]})");
    try {
        engine()->loadScene("Main");
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((root / "settings" / "Huge.json").string()), std::string::npos) << message;
        // The outer object, the type string and the array are the first three values, so junk[i]
        // is value number i + 4. The first one past the bound is number bound + 1, which is
        // junk[bound - 3].
        EXPECT_NE(message.find("junk[" + std::to_string(bound - 3) + "]: more than " + std::to_string(bound) + " values in one file"),
                  std::string::npos)
            << message;
    }
}

TEST_F(AssetFolder, DataFilesThatAreNotRegularOrTooLargeAreRefusedByName) {
    // Opening a FIFO for reading normally waits for a writer, and none comes here. The load must
    // refuse it by its kind, or the test would hang.
    ASSERT_EQ(::mkfifo((root / "scenes" / "Fifo.json").c_str(), 0644), 0);
    // Reading /dev/zero never reaches an end. The link is followed, so the message names the kind
    // of the target and not the link.
    fs::create_symlink("/dev/zero", root / "scenes" / "Zero.json");
    // Trailing spaces are valid JSON, so only the size can be the reason for refusal. The text
    // before them is 15 bytes, which puts the file that much over the limit.
    write("scenes/Large.json", R"({"objects": []})" + std::string(platform::assets::JsonDocument::maxFileBytes, ' '));
    const struct {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"Fifo", "it is a FIFO, not a regular file"},
        {"Zero", "it is a character device, not a regular file"},
        {"Large", "it is larger than the 4194304 bytes this kind of file may have"},
    };
    for (const auto& c : cases) {
        try {
            engine()->loadScene(c.scene);
            // Records the failure and goes on, so that one accepted file does not hide the results
            // of the others.
            ADD_FAILURE() << c.scene << " accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()),
                      (root / "scenes" / (std::string(c.scene) + ".json")).string() + ": cannot read the file: " + c.reason);
        }
    }
}

TEST_F(AssetFolder, OtherFilesAreReadThroughTheSourceAndNeverFromOutsideIt) {
    // Used directly, without an engine, because these calls return raw bytes and build no objects.
    platform::assets::FileAssetSource source(root);
    fs::create_directories(root / "audio");
    write("audio/Sounds.json", "sounds");
    EXPECT_EQ(source.readFile("audio/Sounds.json", 100), "sounds");
    EXPECT_TRUE(source.hasFile("audio/Sounds.json"));
    EXPECT_FALSE(source.hasFile("audio/Missing.json"));
    // A path inside the folder is reported as the full path on disk, while a refused name is
    // quoted as it was asked for. The limit of 5 is one byte short of the six in "sounds".
    const struct {
        const char* path;
        std::size_t limit;
        std::string message;
    } refused[] = {
        {"audio/Missing.json", 100, (root / "audio" / "Missing.json").string() + ": file not found"},
        {"audio/Sounds.json", 5, (root / "audio" / "Sounds.json").string() +
                                     ": cannot read the file: it is larger than the 5 bytes this kind of file may have"},
        {"../outside.json", 100, "bad asset file name \"../outside.json\": it must stay inside the assets folder"},
        {"/etc/passwd", 100, "bad asset file name \"/etc/passwd\": it must stay inside the assets folder"},
        {"", 100, "bad asset file name \"\": it must stay inside the assets folder"},
    };
    for (const auto& c : refused) {
        try {
            source.readFile(c.path, c.limit);
            ADD_FAILURE() << c.path << " read";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The question is put to hasFile only for the path that starts with two dots, where it
        // must answer no and not look beyond the folder.
        EXPECT_FALSE(std::string(c.path).starts_with("..") && source.hasFile(c.path));
    }
}

TEST_F(AssetFolder, FaultsOfTheSceneListAreTheListsAtTheirPlace) {
    const std::string list = (root / "scenes" / "index.json").string();
    // The name is 300 characters against a limit of 200. The message quotes only the first 60
    // followed by dots, which keeps it readable.
    const std::string longName(300, 'a');
    // A name past the file system's limits is refused as the list's fault, never as a raw error.
    write("scenes/index.json", "{\"scenes\": [\"Main\", \"" + longName + "\"]}");
    try {
        engine();
        ADD_FAILURE() << "a very long scene name was accepted";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  list + ":1:21: scenes[1]: bad scene name \"" + std::string(60, 'a') + "...\": longer than 200 characters");
    }

    // A list without entries is well-formed JSON, so the fault is placed at the array, column 12,
    // and worded as the absence of a start-up scene.
    write("scenes/index.json", "{\"scenes\": []}");
    try {
        engine()->loadScene(0);
        ADD_FAILURE() << "an empty scene list gave a start-up scene";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), list + ":1:12: scenes: the scene list is empty; its first scene is the start-up scene");
    }

    write("scenes/index.json", "{\"scenes\": [\n  \"Main\",\n  \"Gone\"\n]}");
    write("scenes/Main.json", R"({"objects": []})");
    try {
        engine()->loadScene(1);
        ADD_FAILURE() << "a missing scene of the list loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), list + ":3:3: scenes[1]: the scene \"Gone\": " + (root / "scenes" / "Gone.json").string() +
                                             ": no such scene file");
    }
}

TEST_F(AssetFolder, AListIncludedTwiceIsTheFaultOfTheSecondInclude) {
    fs::create_directories(root / "levels");
    write("levels/One.json", R"({"objects": [{"id": "start", "name": "Start"}]})");
    // The list is broken over lines so that the two includes have different places. The first is
    // valid by itself, so the error belongs to the second, whose value starts at 3:15.
    write("scenes/Main.json", "{\"objects\": [\n  {\"include\": \"@levels/One\"},\n  {\"include\": \"@levels/One\"}\n]}");
    auto e = engine();
    try {
        e->loadScene("Main");
        FAIL() << "accepted";
    } catch (const LoadError& err) {
        EXPECT_EQ(std::string(err.what()), (root / "scenes" / "Main.json").string() +
                                               ":3:15: objects[1].include: @levels/One is included more than once, so its "
                                               "id \"start\" would stand for two objects");
    }
    // A list without ids may stand in two places.
    write("levels/Plain.json", R"({"objects": [{"name": "Tree"}]})");
    // One include is at the top level and the other under P. With no ids in the list nothing
    // becomes ambiguous, so the same objects may be made twice.
    write("scenes/Main.json", R"({"objects": [{"include": "@levels/Plain"}, {"name": "P", "children": [{"include": "@levels/Plain"}]}]})");
    // The engine that refused the earlier version of Main loads the rewritten file, so a failed
    // load neither spoils the engine nor keeps the old text.
    EXPECT_NO_THROW(e->loadScene("Main"));
    EXPECT_TRUE(e->scene().find("Tree"));
}

} // namespace

