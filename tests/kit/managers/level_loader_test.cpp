// The scene loader: which scene the saved level rotates to, the loads it refuses with a warning,
// and the editor's status print.
#include "kit/managers/level_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/constants/player_pref_constants.h"
#include "kit/kit_fixture.h"
#include "support/memory_asset_source.h"

namespace {

using nlohmann::json;
using platform::core::LogLevel;
using Reusable::Managers::LevelLoader;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::objectDesc;

// A project whose scene list is Start, A, B, C, D; A to D each hold one object "In<name>".
class LevelLoaderTest : public ::testing::Test {
protected:
    // `LevelLoader` is last in the creation order because it reads the level from the save system
    // while it is being created. "Start" is listed here without content; the tests supply that
    // scene themselves.
    LevelLoaderTest() {
        source->project.scenes = {"Start", "A", "B", "C", "D"};
        source->project.creationOrder = {"GameFlowActions", "SaveSystem", "*", "LevelLoader"};
        // The object name differs per scene, so a test can tell that the content was really loaded
        // and not just the scene name changed.
        for (const char* name : {"A", "B", "C", "D"})
            source->addScene(makeScene(name, {objectDesc("in", std::string("In") + name)}));
        // Launched last, when the project and the four target scenes are already in the source.
        launch = std::make_unique<kit_test::Launch>(dir.path(), source);
    }

    platform::core::Engine& engine() { return launch->engine; }

    // Registers the two lists (an empty optional leaves the field unset).
    json lists(const std::optional<std::vector<std::string>>& names, const std::optional<std::vector<bool>>& flags) {
        // A field that is absent from this object is left unset in the loader, which differs from
        // a field that refers to an empty list.
        json fields = json::object();
        if (names) {
            auto a = std::make_shared<Reusable::Configs::StringList>();
            a->items = *names;
            // The asset name is fixed, so a second call within one test puts its list in place of
            // the earlier one for the next scene. Call this before `start`, whose scene refers to
            // the asset.
            engine().assets().addSettings("Names", a);
            fields["sceneNames"] = "@settings/Names";
        }
        if (flags) {
            auto a = std::make_shared<Reusable::Configs::BooleanList>();
            a->items = *flags;
            engine().assets().addSettings("Flags", a);
            fields["sceneActiveStatus"] = "@settings/Flags";
        }
        return fields;
    }

    // Loads scene `sceneName` holding the level flow and a loader with `loaderFields`, with the
    // stored level `level`; the loader's creation has run.
    LevelLoader& start(int level, json loaderFields, const std::string& sceneName = "Start") {
        // Must be written before the scene is loaded, since the loader picks its scene during
        // creation.
        Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.write(launch->stored(), level);
        // Adding a scene under an existing name replaces it, which lets a test call `start`
        // repeatedly, or put a loader into "A".
        source->addScene(makeScene(sceneName, {objectDesc("hub", "GameFlow", {componentDesc("GameFlowActions")}),
                                               objectDesc("save", "SaveSystem", {componentDesc("SaveSystem")}),
                                               objectDesc("loader", "Loader", {componentDesc("LevelLoader", loaderFields)})}));
        engine().loadScene(sceneName);
        // The reference lasts as long as this scene does. Once a requested load takes effect the
        // loader is gone, so tests that run frames across a load hold a `Ref` or ask `Instance()`
        // again.
        return *engine().scene().find("Loader")->get<LevelLoader>();
    }

    // The scene after one frame, in which a requested load takes effect.
    std::string sceneAfterAFrame() {
        launch->frames(1);
        return engine().scene().name();
    }

    // A warning of the loader on "Loader" that contains `fragment`.
    bool warned(const std::string& fragment) const {
        // `rfind` with position 0 matches at the start of the line only. The warning must thus
        // come from the loader and name its object; the fragment may stand anywhere after that.
        for (const auto& l : launch->engine.log().lines())
            if (l.level == LogLevel::Warning && l.text.rfind("LevelLoader on \"Loader\": ", 0) == 0 &&
                l.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // Keeps the order of the log, which the status print test compares line by line.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const auto& l : launch->engine.log().lines())
            if (l.level == LogLevel::Info) out.push_back(l.text);
        return out;
    }

    // Declared before `launch` and so destroyed after it: the directory is still there while the
    // launch shuts down.
    kit_test::TempDir dir;
    std::shared_ptr<scentstack_test::MemoryAssetSource> source = std::make_shared<scentstack_test::MemoryAssetSource>();
    std::unique_ptr<kit_test::Launch> launch;
};

// One normal case: the lists, the stored level and the name of the scene that must be current one
// frame later.
struct Rotation {
    const char* label;
    std::vector<std::string> names;
    std::vector<bool> flags;
    int level;
    const char* expect;
};

void PrintTo(const Rotation& c, std::ostream* os) { *os << c.label << ", level " << c.level; }

class LevelLoaderRotation : public LevelLoaderTest, public ::testing::WithParamInterface<Rotation> {};

TEST_P(LevelLoaderRotation, LoadsTheActiveSceneOfRankLevelModuloTheActiveCount) {
    const Rotation& c = GetParam();
    // Creating the loader is what requests the load; no operation is called.
    start(c.level, lists(c.names, c.flags));
    // The request must not replace the scene while it is still being created, so the old scene is
    // current until a frame has run.
    EXPECT_EQ(engine().scene().name(), "Start") << c.label << ": the load waits for the end of the frame";
    EXPECT_EQ(sceneAfterAFrame(), c.expect) << c.label << ", level " << c.level;
    EXPECT_TRUE(engine().scene().find(std::string("In") + c.expect)) << c.label;
    EXPECT_FALSE(engine().log().contains("LevelLoader on")) << c.label << ": no warning on the normal paths";
}

const std::vector<std::string> kABCD{"A", "B", "C", "D"};
const std::vector<std::string> kABC{"A", "B", "C"};

// The true flags of the first group leave A, C and D as ranks 0, 1 and 2. Level 1 gives rank 1, C;
// level 3 gives 3 % 3 = 0, A; level 4 gives 4 % 3 = 1, C again. With a single active scene the
// remainder is 0 for whatever level is stored, so 1, 2 and 7 all lead to B.
INSTANTIATE_TEST_SUITE_P(
    LevelLoader, LevelLoaderRotation,
    ::testing::Values(Rotation{"A B C D with true false true true", kABCD, {true, false, true, true}, 1, "C"},
                      Rotation{"A B C D with true false true true", kABCD, {true, false, true, true}, 2, "D"},
                      Rotation{"A B C D with true false true true", kABCD, {true, false, true, true}, 3, "A"},
                      Rotation{"A B C D with true false true true", kABCD, {true, false, true, true}, 4, "C"},
                      Rotation{"A B C D with true false true true", kABCD, {true, false, true, true}, 0, "A"},
                      Rotation{"three scenes all active", kABC, {true, true, true}, 1, "B"},
                      Rotation{"three scenes all active", kABC, {true, true, true}, 2, "C"},
                      Rotation{"three scenes all active", kABC, {true, true, true}, 3, "A"},
                      Rotation{"a single active scene", kABC, {false, true, false}, 1, "B"},
                      Rotation{"a single active scene", kABC, {false, true, false}, 2, "B"},
                      Rotation{"a single active scene", kABC, {false, true, false}, 7, "B"}));

// One case that must warn. A warning does not imply that nothing loads: where `expect` is a scene
// other than "Start", the loader reports the odd data and still loads that scene.
struct Refusal {
    const char* label;
    std::vector<std::string> names;
    std::vector<bool> flags;
    int level;
    const char* expect;   // the scene after a frame
    const char* warning;  // a fragment of the warning that names the loader
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.label << ", level " << c.level; }

class LevelLoaderSoundness : public LevelLoaderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LevelLoaderSoundness, ListsOfUnequalLengthsOrWithoutASceneWarn) {
    const Refusal& c = GetParam();
    start(c.level, lists(c.names, c.flags));
    EXPECT_EQ(sceneAfterAFrame(), c.expect) << c.label;
    EXPECT_TRUE(warned(c.warning)) << c.label;
    // The loader has to recognise a bad choice itself and request nothing, instead of leaving the
    // engine to fail on it.
    EXPECT_FALSE(engine().log().contains("scene load failed")) << c.label << ": nothing unloadable is requested";
}

// Flags are counted even beyond the names. Four true flags and three names give level 4 the rank 4
// % 4 = 0, A, while level 3 has rank 3 and no name to go with it. For level -1 and three active
// scenes the C++ remainder is -1, which is brought up to 2 and loads C; for -3 it is 0 and loads
// A.
INSTANTIATE_TEST_SUITE_P(
    LevelLoader, LevelLoaderSoundness,
    ::testing::Values(
        Refusal{"no active scene", {"A", "B"}, {false, false}, 1, "Start", "none of the 2 flags of sceneActiveStatus is true"},
        Refusal{"every true flag counts: four flags, three names, level 4", kABC, {true, true, true, true}, 4, "A",
                "sceneNames holds 3 names and sceneActiveStatus 4 flags"},
        Refusal{"every true flag counts: four flags, three names, level 5", kABC, {true, true, true, true}, 5, "B",
                "sceneNames holds 3 names and sceneActiveStatus 4 flags"},
        Refusal{"a chosen flag past the last name loads nothing", kABC, {true, true, true, true}, 3, "Start",
                "the active scene of rank 3 is sceneActiveStatus[3], past the last of the 3 scene names"},
        Refusal{"an active flag beyond the last name is counted", {"A", "B"}, {true, false, true}, 2, "A",
                "sceneNames holds 2 names and sceneActiveStatus 3 flags"},
        Refusal{"an active flag beyond the last name is counted", {"A", "B"}, {true, false, true}, 1, "Start",
                "the active scene of rank 1 is sceneActiveStatus[2], past the last of the 2 scene names"},
        Refusal{"only flags beyond the names are active", {"A", "B"}, {false, false, true}, 1, "Start",
                "the active scene of rank 0 is sceneActiveStatus[2], past the last of the 2 scene names"},
        Refusal{"a flags list shorter than the names", kABCD, {true, false, true}, 1, "C", "a name without a flag is never loaded"},
        Refusal{"a flags list shorter than the names", kABCD, {true, false, true}, 2, "A", "a name without a flag is never loaded"},
        Refusal{"a level below 0 counts modulo as non-negative", kABC, {true, true, true}, -1, "C",
                "the saved level -1 is below 0; it is taken as 2"},
        Refusal{"a level below 0 counts modulo as non-negative", kABC, {true, true, true}, -3, "A",
                "the saved level -3 is below 0; it is taken as 0"},
        Refusal{"a name the scene list does not hold", {"A", "Nowhere"}, {false, true}, 1, "Start",
                "scene \"Nowhere\" (sceneNames[1]) is not in the project's scene list"}));

// Each half leaves out one list. The second `start` builds a new "Start" scene, so its loader
// begins afresh, and the warning texts differ enough to tell the two halves apart.
TEST_F(LevelLoaderTest, UnsetListsWarnAndLoadNothing) {
    start(1, lists(std::nullopt, std::vector<bool>{true}));
    EXPECT_EQ(sceneAfterAFrame(), "Start");
    EXPECT_TRUE(warned("sceneNames is not set; no scene is loaded"));
    start(1, lists(std::vector<std::string>{"A"}, std::nullopt));
    EXPECT_EQ(sceneAfterAFrame(), "Start");
    EXPECT_TRUE(warned("sceneActiveStatus is not set; no scene is loaded"));
}

TEST_F(LevelLoaderTest, WithoutASaveSystemItWarnsAndLoadsNothing) {
    // Written out here because `start` puts a save system into every scene it makes. The lists are
    // complete, so the missing save system is the one thing that stops the load.
    source->addScene(makeScene("Start", {objectDesc("loader", "Loader",
                                                    {componentDesc("LevelLoader", lists(kABC, std::vector<bool>{true, true, true}))})}));
    engine().loadScene("Start");
    EXPECT_EQ(sceneAfterAFrame(), "Start");
    EXPECT_TRUE(warned("the scene has no SaveSystem to read the level from; no scene is loaded"));
}

// The flag suppresses the request made at creation, nothing else: the loader still registers as
// the instance and loads when its operation is called.
TEST_F(LevelLoaderTest, PreventLoadOnCreateWaitsForTheNextLevelAction) {
    json fields = lists(kABC, std::vector<bool>{true, true, true});
    fields["preventLoadOnCreate"] = true;
    LevelLoader& loader = start(2, fields);
    EXPECT_EQ(sceneAfterAFrame(), "Start");
    EXPECT_EQ(LevelLoader::Instance().get(), &loader);
    // Called by name, the way a data file would bind it. With level 2 and three active scenes the
    // rank is 2, which is C.
    ASSERT_TRUE(engine().callOperation(loader, "LoadSaveFile"));
    EXPECT_EQ(sceneAfterAFrame(), "C");
}

// The one listed scene is the one the loader sits in, so 1 % 1 = 0 selects "A" again. Each fresh
// copy of the loader asks for the next load, once per frame.
TEST_F(LevelLoaderTest, ALoaderThatLoadsItsOwnSceneAtCreationReloadsItEveryFrame) {
    // A `Ref` and not a plain reference, because the loop asks whether the loader still exists
    // after its scene has been replaced.
    platform::core::Ref<LevelLoader> loader = start(1, lists({{"A"}}, std::vector<bool>{true}), "A");
    for (int i = 0; i < 3; ++i) {
        launch->frames(1);
        EXPECT_EQ(engine().scene().name(), "A");
        EXPECT_FALSE(loader.valid()) << "frame " << i << ": the scene was loaded afresh";
        // Picks up the loader of the new scene, whose disappearance the next round checks.
        loader = LevelLoader::Instance();
        ASSERT_TRUE(loader.valid());
    }
}

TEST_F(LevelLoaderTest, TheStatusPrintLogsOneLinePerNameAndTurnsItselfOff) {
    // Two flags for three names, so that C has none. Loading at creation is switched off below to
    // keep the scene, and with it the loader, in place.
    json fields = lists(kABC, std::vector<bool>{true, false});
    fields["preventLoadOnCreate"] = true;
    LevelLoader& loader = start(1, fields);
    // Editing a different field also notifies the loader, but must not print while the switch is
    // off.
    engine().editField(loader, "preventLoadOnCreate", true);
    EXPECT_TRUE(infoLines().empty()) << "the switch is off: an edit prints nothing";

    engine().editField(loader, "printSceneStatus", true);
    // The switch acts as a button: setting it prints once and it falls back to false, ready for
    // the next use.
    EXPECT_FALSE(loader.printSceneStatus);
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"A: Active", "B: Inactive", "C: Inactive"}))
        << "a name without a matching flag prints as inactive";
}

TEST_F(LevelLoaderTest, TheStatusPrintWarnsAboutMissingOrEmptyNames) {
    struct Case {
        const char* label;
        std::optional<std::vector<std::string>> names;
        std::optional<std::vector<bool>> flags;
        // False just for the missing flags list, where the loader does nothing at all and leaves
        // the switch on.
        bool switchClears;
        const char* warning; // null: no warning
    };
    const Case cases[] = {
        {"no flags list: nothing happens", std::vector<std::string>{"A"}, std::nullopt, false, nullptr},
        {"no names list", std::nullopt, std::vector<bool>{true}, true,
         "Please create and assign a String List Asset to Scene Names variable!"},
        {"an empty names list", std::vector<std::string>{}, std::vector<bool>{true}, true,
         "Scene name list is empty! Open asset and write scene names!"},
    };
    for (const Case& c : cases) {
        json fields = lists(c.names, c.flags);
        fields["preventLoadOnCreate"] = true;
        LevelLoader& loader = start(1, fields);
        // Drops what was logged while the scene was loading, so the counts below cover the edit
        // alone.
        engine().log().clear();
        engine().editField(loader, "printSceneStatus", true);
        EXPECT_EQ(loader.printSceneStatus, !c.switchClears) << c.label;
        EXPECT_TRUE(infoLines().empty()) << c.label;
        if (c.warning) {
            ASSERT_EQ(engine().log().lines().size(), 1u) << c.label;
            EXPECT_EQ(engine().log().lines()[0].text, c.warning) << c.label;
            EXPECT_EQ(engine().log().lines()[0].level, LogLevel::Warning) << c.label;
        } else {
            EXPECT_TRUE(engine().log().lines().empty()) << c.label;
        }
    }
}

} // namespace
