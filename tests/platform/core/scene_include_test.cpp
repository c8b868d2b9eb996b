// Scenes that include object lists (level files): placement, shared ids in both directions, and
// the faults, each named with the file that holds it and the place in it.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/assets/file_asset_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "support/temp_dir.h"

using namespace platform::core;
namespace fs = std::filesystem;

namespace {

// Gives the loader references to resolve: a test writes "#id" strings into the fields and then
// checks which object each Ref points to.
class IncludeProbe : public Behaviour {
    SCENTSTACK_TYPE(IncludeProbe)
public:
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> list;
    // These strings are the keys used under "fields" in the JSON and also appear in fault places
    // such as fields.target, so renaming one breaks the test data and the expected messages.
    static void describe(TypeBuilder<IncludeProbe>& t) { t.field("target", &IncludeProbe::target).field("list", &IncludeProbe::list); }
};

} // namespace

SCENTSTACK_REGISTER(IncludeProbe, Behaviour, "IncludeProbe")

namespace {

class Includes : public ::testing::Test {
protected:
    Includes() : dir("include") {
        // An ofstream does not create folders, so they have to exist before the first write().
        for (const char* d : {"scenes", "templates", "levels"}) fs::create_directories(root() / d);
        write("project.json", R"({"creationOrder": ["*"]})");
        // Main is the one scene listed, and the tests supply scenes/Main.json themselves before
        // loading.
        write("scenes/index.json", R"({"scenes": ["Main"]})");
    }
    const fs::path& root() const { return dir.path(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before an
    // engine reads it. Writing the same path again replaces the file.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root() / rel) << text; }
    // Builds a new engine over the same folder on each call, so no loaded state carries over
    // between calls.
    std::unique_ptr<Engine> engine() {
        auto e = std::make_unique<Engine>(std::make_shared<platform::assets::FileAssetSource>(root()));
        e->log().setEcho(false);
        return e;
    }
    // Returns an empty string when the scene loads without a LoadError, which then fails the
    // caller's search for the file name. Other exception types are not caught here and fail the
    // test directly.
    std::string loadError() {
        auto e = engine();
        try {
            e->loadScene("Main");
        } catch (const LoadError& err) {
            return err.what();
        }
        return "";
    }

    test_support::TempDir dir;
};

TEST_F(Includes, ObjectsTakeThePlaceOfTheIncludeAndShareIdsBothWays) {
    // The scene's list names level1 and level2 before the includes that define them, so references
    // can only be resolved once the included lists have been read.
    write("scenes/Main.json", R"({"objects": [
        {"id": "gm", "name": "GameManager", "components": [{"type": "IncludeProbe", "fields": {"list": ["#level1", "#level2"]}}]},
        {"name": "Levels", "children": [{"include": "@levels/One"}, {"include": "@levels/Two"}]},
        {"name": "After"}
    ]})");
    // Refers out to the scene (#gm) and inward to its own root (#level1). Level1 is inactive,
    // which must not keep its ids from being found.
    write("levels/One.json", R"({"objects": [
        {"id": "level1", "name": "Level1", "active": false, "position": [0, 0, 5],
         "components": [{"type": "IncludeProbe", "fields": {"target": "#gm"}}],
         "children": [{"id": "bottle", "name": "Bottle", "components": [{"type": "IncludeProbe", "fields": {"target": "#level1"}}]}]}
    ]})");
    // A list may include further lists; their ids join the same table.
    write("levels/Two.json", R"({"objects": [
        {"id": "level2", "name": "Level2", "components": [{"type": "IncludeProbe", "fields": {"target": "#bottle"}}],
         "children": [{"include": "@levels/Part"}]}
    ]})");
    // Two includes deep, and still reaches an id that is defined in the scene.
    write("levels/Part.json", R"({"objects": [{"name": "Piece", "components": [{"type": "IncludeProbe", "fields": {"target": "#gm"}}]}]})");
    auto e = engine();
    e->loadScene("Main");
    Scene& s = e->scene();
    auto gm = s.find("GameManager");
    // Level1 is loaded inactive, hence the lookup that covers inactive objects.
    auto one = s.findIncludingInactive("Level1");
    auto two = s.find("Level2");
    // The checks below dereference all three, so a failed lookup has to stop the test here.
    ASSERT_TRUE(gm && one && two);
    // The include entry leaves no object of its own: Level1 hangs directly under Levels.
    EXPECT_EQ(one->transform().parent()->object().name(), "Levels");
    EXPECT_EQ(one->path(), "Levels/Level1");
    EXPECT_FALSE(one->activeSelf());
    EXPECT_EQ(one->transform().position().z, 5.0f);
    const auto& list = gm->get<IncludeProbe>()->list;
    ASSERT_EQ(list.size(), 2u);
    // Compares addresses, so the reference must lead to the very object in the scene and not to an
    // equal copy.
    EXPECT_EQ(list[0].get(), one.get());
    EXPECT_EQ(list[1].get(), two.get());
    EXPECT_EQ(one->get<IncludeProbe>()->target.get(), gm.get());
    auto bottle = one->transform().find("Bottle");
    ASSERT_TRUE(bottle);
    EXPECT_EQ(bottle->object().get<IncludeProbe>()->target.get(), one.get());
    // Level2 and Bottle come from two sibling lists, so ids are shared between lists as well as
    // with the scene.
    EXPECT_EQ(two->get<IncludeProbe>()->target.get(), &bottle->object());
    auto piece = two->transform().find("Piece");
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->object().get<IncludeProbe>()->target.get(), gm.get());
    // Objects keep the file order with the included ones in the include's place.
    std::vector<std::string> order;
    // Depth first: a parent is followed by its whole subtree before its next sibling, so Bottle
    // comes between Level1 and Level2, and After stays last.
    for (const auto& o : s.objects()) order.push_back(o->path());
    EXPECT_EQ(order, (std::vector<std::string>{"GameManager", "Levels", "Levels/Level1", "Levels/Level1/Bottle", "Levels/Level2",
                                               "Levels/Level2/Piece", "After"}));
}

struct IncludeFault {
    const char* label;
    const char* scene;       // scenes/Main.json
    const char* level;       // levels/A.json, if not empty
    const char* levelB;      // levels/B.json, if not empty
    const char* file;        // the file holding the fault, relative to the assets folder
    // May begin with the line and column, as in "2:64: objects[0]...", when a row pins the exact
    // position; other rows begin at the place and leave the position unchecked.
    const char* message;     // what follows that file's name in the message
};

class IncludeFaults : public Includes, public ::testing::WithParamInterface<IncludeFault> {};

TEST_P(IncludeFaults, NameTheFileAndThePlace) {
    const IncludeFault& c = GetParam();
    write("scenes/Main.json", c.scene);
    if (*c.level) write("levels/A.json", c.level);
    if (*c.levelB) write("levels/B.json", c.levelB);
    // Written for every row, but only the last row's scene uses this template.
    write("templates/WithInclude.json", R"({"name": "T", "children": [{"include": "@levels/A"}]})");
    const std::string message = loadError();
    // The colon ties the match to the place where the file is named as the holder of the fault,
    // with its position following.
    const std::string file = (root() / c.file).string() + ":";
    // The fault comes right after the name of the file that holds it (a list that cannot be
    // read also names the include that asked for it).
    const size_t at = message.find(file);
    ASSERT_NE(at, std::string::npos) << c.label << ": " << message;
    // Searching from that point on means a matching text ahead of the file name does not count.
    EXPECT_NE(message.find(c.message, at), std::string::npos) << c.label << ": " << message;
}

// Positions are line:column, counted from 1. In the bad reference row, 2:64 is the opening quote
// of "#gn", the value; in the broken list row, 1:15 is the opening quote of "nmae", the key. A
// cycle is reported at the include that closes it: Main includes A, A includes B, and B's include
// of A is the fault, with a chain that starts at A and leaves the scene out. A duplicate id is
// reported at the list's use, not at the scene's earlier one.
INSTANTIATE_TEST_SUITE_P(
    Table, IncludeFaults,
    ::testing::Values(
        IncludeFault{"missing file", R"({"objects": [{"name": "X"}, {"include": "@levels/Nope"}]})", "", "", "scenes/Main.json",
                     "objects[1].include: cannot load object list \"@levels/Nope\": "},
        IncludeFault{"cycle", R"({"objects": [{"include": "@levels/A"}]})", R"({"objects": [{"name": "a", "children": [{"include": "@levels/B"}]}]})",
                     R"({"objects": [{"include": "@levels/A"}]})", "levels/B.json",
                     "objects[0].include: object lists include each other in a cycle: @levels/A -> @levels/B -> @levels/A"},
        IncludeFault{"list including itself", R"({"objects": [{"include": "@levels/A"}]})", R"({"objects": [{"include": "@levels/A"}]})", "",
                     "levels/A.json", "objects[0].include: object lists include each other in a cycle: @levels/A -> @levels/A"},
        IncludeFault{"bad reference in a list", R"({"objects": [{"id": "gm"}, {"include": "@levels/A"}]})",
                     "{\"objects\": [\n {\"components\": [{\"type\": \"IncludeProbe\", \"fields\": {\"target\": \"#gn\"}}]}]}", "", "levels/A.json",
                     "2:64: objects[0].components[0].fields.target: no object with id \"gn\""},
        IncludeFault{"scene naming an id no list has", R"({"objects": [{"components": [{"type": "IncludeProbe", "fields": {"list": ["#lvl"]}}]}, {"include": "@levels/A"}]})",
                     R"({"objects": [{"id": "level"}]})", "", "scenes/Main.json", "objects[0].components[0].fields.list[0]: no object with id \"lvl\""},
        IncludeFault{"id used by the scene and a list", R"({"objects": [{"id": "gm"}, {"include": "@levels/A"}]})",
                     R"({"objects": [{"name": "L", "children": [{"id": "gm"}]}]})", "", "levels/A.json", "objects[0].children[0].id: duplicate id \"gm\""},
        IncludeFault{"broken list", R"({"objects": [{"include": "@levels/A"}]})", R"({"objects": [{"nmae": "x"}]})", "", "levels/A.json",
                     "1:15: objects[0].nmae: unknown field 'nmae'"},
        IncludeFault{"not a level name", R"({"objects": [{"include": "@templates/A"}]})", "", "", "scenes/Main.json",
                     "objects[0].include: expected \"@levels/name\", got \"@templates/A\""},
        IncludeFault{"more keys on an include", R"({"objects": [{"include": "@levels/A", "position": [0, 0, 1]}]})", R"({"objects": []})", "",
                     "scenes/Main.json", "objects[0].position: unknown field 'position'"},
        IncludeFault{"include inside a template", R"({"objects": [{"template": "@templates/WithInclude"}]})", R"({"objects": []})", "",
                     "templates/WithInclude.json", "children[0].include: a template cannot include an object list"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "missing file" becomes
        // "missing_file". Labels must still differ after this replacement.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

} // namespace
