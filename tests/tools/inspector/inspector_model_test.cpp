// The inspector's model, headless, driven as the overlay drives it: the tree, the field list,
// edits through the engine's editing call (seen in the state dump) and the editor switches.
#include "tools/inspector/inspector_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/state_dump.h"
#include "kit/actions/game_flow_actions.h"
#include "kit/kit_fixture.h"
#include "kit/managers/level_loader.h"
#include "kit/ui/test_actions.h"
#include "kit/ui/test_control_behaviour.h"
#include "kit/zoning/shared_material_color_changer.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "support/probe.h"

namespace inspector_test {

// Hands TestActions' simulated win on to the game-flow hub, as a developer wires it up to try
// the victory path from the inspector.
class WinForwarder : public platform::core::Behaviour {
    SCENTSTACK_TYPE(WinForwarder)

public:
    // TestActions must have its instance by the time this hook runs; the test adds it to the scene
    // before the forwarder.
    void onCreate() override { Reusable::UI::TestActions::Instance()->onLevelCompleted.add(*this, &WinForwarder::Won); }
    void Won(Reusable::Enumeration::LevelType type) { Reusable::Actions::GameFlowActions::Instance()->LevelCompleted(type); }
};

} // namespace inspector_test

SCENTSTACK_REGISTER(inspector_test::WinForwarder, platform::core::Behaviour, "InspectorTestWinForwarder")

namespace {

using platform::core::Engine;
using platform::core::SceneObject;
using scentstack_test::HookLog;
using scentstack_test::HookProbe;
using tools::inspector::InspectorModel;

// The index of `type` among the selected object's components.
size_t componentIndex(const InspectorModel& model, const std::string& type) {
    const auto& cs = model.components();
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i].type == type) return i;
    // ADD_FAILURE marks the test as failed without leaving it, which also lets a function with a
    // return value use it. The caller then goes on with component 0.
    ADD_FAILURE() << "no component " << type;
    return 0;
}

// Returns null for an unknown field name, while at() throws for a component index past the end.
// The pointer refers to a row of the model, so the tests look the row up again after an edit
// instead of keeping it.
const tools::inspector::FieldRow* field(const InspectorModel& model, size_t component, const std::string& name) {
    for (const auto& f : model.components().at(component).fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The dump's fields of the component `type` on the object at `path`.
nlohmann::ordered_json dumpedFields(Engine& engine, const std::string& path, const std::string& type) {
    // Paths in the dump carry no leading "#", unlike the references inside it. The result is a
    // copy, so fields taken before an edit stay as they were and can be compared with later ones.
    // No match gives a JSON null.
    const nlohmann::ordered_json dump = app::dumpState(engine);
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            for (const auto& c : o["components"])
                if (c["type"] == type) return c["fields"];
    return nullptr;
}

// Level/Track/{Gate, Gate, Bottle/Cap}, Player, and Hidden (inactive) with a child.
class InspectorModelTest : public ::testing::Test {
protected:
    InspectorModelTest() {
        engine.log().setEcho(false);
        // The journal goes in before the probe is added, because a probe that finds no journal
        // drops its entries silently.
        journal = &engine.addService<HookLog>();
        auto& s = engine.loadEmptyScene("Level");
        SceneObject& level = s.createObject("Level");
        track = &s.createObject("Track", &level);
        gate = &s.createObject("Gate", track);
        // The second object of the same name under one parent: its path needs an index, so it is
        // "Level/Track/Gate[1]" while the first is plain "Level/Track/Gate".
        gate2 = &s.createObject("Gate", track);
        SceneObject& bottle = s.createObject("Bottle", track);
        s.createObject("Cap", &bottle);
        player = &s.createObject("Player");
        SceneObject& hidden = s.createObject("Hidden");
        s.createObject("Inside", &hidden);
        // Only the parent is switched off. Inside keeps its own active flag and is inactive
        // through the hierarchy alone, a difference the selection test checks.
        hidden.setActive(false);
        probe = &gate2->add<HookProbe>();
        engine.runFrame(1.0f / 60.0f);
    }

    // Must stay above the model: members are initialised in the order of declaration, and the
    // model is built from the engine.
    Engine engine;
    HookLog* journal = nullptr;
    SceneObject* track = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* gate2 = nullptr;
    SceneObject* player = nullptr;
    HookProbe* probe = nullptr;
    // Built before the constructor's body creates the scene, so it starts out on an empty engine.
    // A test has to refresh or select before it reads anything from it.
    InspectorModel model{engine};
};

TEST_F(InspectorModelTest, TheTreeListsEveryObjectUnderItsParentInDepthFirstOrder) {
    // No frame runs between this and the refresh, so the tree has to leave the object out as soon
    // as it is destroyed.
    engine.destroy(*player);
    model.refresh();
    struct Row {
        std::string name;
        int depth;
        size_t subtreeEnd;
        bool active;
    };
    // The third value is the index just past the row's last descendant. Track in row 1 holds rows
    // 2 to 5 and so ends at 6, the childless Gate in row 2 ends at 3, and Hidden in row 6 with
    // Inside in row 7 ends at 8.
    const std::vector<Row> want = {{"Level", 0, 6, true},  {"Track", 1, 6, true},  {"Gate", 2, 3, true},
                                   {"Gate", 2, 4, true},   {"Bottle", 2, 6, true}, {"Cap", 3, 6, true},
                                   {"Hidden", 0, 8, false}, {"Inside", 1, 8, false}};
    const auto& rows = model.tree();
    // Fatal on a mismatch, since the loop indexes the rows by the length of the expected list.
    ASSERT_EQ(rows.size(), want.size()) << "the destroyed Player is left out";
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, want[i].name);
        EXPECT_EQ(rows[i].depth, want[i].depth);
        EXPECT_EQ(rows[i].subtreeEnd, want[i].subtreeEnd);
        EXPECT_EQ(rows[i].activeInHierarchy, want[i].active);
    }
    EXPECT_EQ(rows[3].object.get(), gate2) << "siblings keep their order";
    EXPECT_EQ(model.rowOf(gate2), 3);

    // Re-parenting shows at the next refresh.
    gate2->transform().setParent(nullptr);
    model.refresh();
    // Without the second gate, Level's subtree fills rows 0 to 4 (Level, Track, Gate, Bottle,
    // Cap). The gate, now a root, comes next in row 5, ahead of Hidden.
    EXPECT_EQ(model.rowOf(gate2), 5);
    EXPECT_EQ(model.tree()[5].depth, 0);
}

TEST_F(InspectorModelTest, SelectingByPathShowsTheFieldsAsTheDumpSpellsThem) {
    EXPECT_FALSE(model.selectPath("#Level/Track/Nothing"));
    EXPECT_EQ(model.selected(), nullptr);
    // The index counts from zero among siblings of the same name, so [1] is the gate created
    // second. The leading "#" is optional here: "Hidden/Inside" is selected without it further
    // down.
    ASSERT_TRUE(model.selectPath("#Level/Track/Gate[1]"));
    EXPECT_EQ(model.selected(), gate2);
    EXPECT_EQ(model.selectedPath(), "#Level/Track/Gate[1]");
    // The probe is the only component listed; the object's transform is not counted as one.
    ASSERT_EQ(model.components().size(), 1u);
    const size_t c = componentIndex(model, "HookProbe");
    const nlohmann::ordered_json dumped = dumpedFields(engine, "Level/Track/Gate[1]", "HookProbe");
    const auto& fields = model.components()[c].fields;
    // Comparing the counts first means a field that only the dump has cannot go unnoticed, as the
    // loop visits just the model's own rows.
    ASSERT_EQ(fields.size(), dumped.size());
    for (const auto& f : fields) EXPECT_EQ(nlohmann::ordered_json(f.value), dumped[f.name]) << f.name;
    EXPECT_EQ(field(model, c, "value")->kind, "int");
    EXPECT_EQ(field(model, c, "target")->text, "null");

    // The object's own state, read-only, as the dump gives it.
    track->transform().setLocalPosition({0.0f, 0.0f, 5.0f});
    gate2->setTag("Gate");
    model.refresh();
    EXPECT_EQ(model.selectedInfo().tag, "Gate");
    EXPECT_EQ(model.selectedInfo().position, glm::vec3(0.0f, 0.0f, 5.0f)) << "the world position";
    ASSERT_TRUE(model.selectPath("Hidden/Inside"));
    // The first flag is the object's own, the second also takes its parents into account.
    EXPECT_TRUE(model.selectedInfo().active);
    EXPECT_FALSE(model.selectedInfo().activeInHierarchy);
    ASSERT_TRUE(model.selectPath("#Level/Track/Gate[1]"));

    // The selection ends with its object.
    engine.destroy(*gate2);
    model.refresh();
    EXPECT_EQ(model.selected(), nullptr);
    EXPECT_TRUE(model.components().empty());
    EXPECT_FALSE(model.edit(0, "value", 3).ok);
}

TEST_F(InspectorModelTest, AnEditGoesThroughTheEditingCallAndShowsInTheStateDump) {
    model.select(gate2);
    const size_t c = componentIndex(model, "HookProbe");
    const auto before = dumpedFields(engine, "Level/Track/Gate[1]", "HookProbe");
    // Empties the journal so that the count below covers this edit alone.
    journal->clear();

    // The text is read as a data file would spell it, so 42 arrives as a number and not as a
    // string.
    const auto r = model.editText(c, "value", "42");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(probe->value, 42);
    EXPECT_EQ(journal->count("Gate.onEdited"), 1) << "the component hears the edit";
    auto after = dumpedFields(engine, "Level/Track/Gate[1]", "HookProbe");
    EXPECT_EQ(after["value"], 42);
    // Puts the old value back into the new dump, so that comparing the two covers every other
    // field of the component at once.
    after["value"] = before["value"];
    EXPECT_EQ(after, before) << "nothing else changed";
    EXPECT_EQ(field(model, c, "value")->text, "42") << "the model reads the field again";

    // A reference typed bare, as the dump writes it, resolves by scene path.
    EXPECT_TRUE(model.editText(c, "target", "#Level/Track/Gate").ok);
    EXPECT_EQ(probe->target.get(), gate);
    EXPECT_EQ(dumpedFields(engine, "Level/Track/Gate[1]", "HookProbe")["target"], "#Level/Track/Gate");
    EXPECT_TRUE(model.editText(c, "target", "null").ok);
    EXPECT_FALSE(probe->target);
    // edit() takes a JSON value where editText() takes typed text. The list replaces the field as
    // a whole and each path in it is resolved to an object.
    EXPECT_TRUE(model.edit(c, "targets", nlohmann::json::array({"#Player", "#Level"})).ok);
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0].get(), player);
}

TEST_F(InspectorModelTest, ABadEditIsReportedAndChangesNothing) {
    model.select(gate2);
    const size_t c = componentIndex(model, "HookProbe");
    // Values other than the defaults, so that an edit which failed but reset the field would be
    // noticed too.
    probe->value = 7;
    probe->target = gate;
    journal->clear();
    // Taken after the direct writes above, so any difference at the end comes from one of the
    // edits.
    const auto before = app::dumpState(engine);
    struct Case {
        const char* field;
        const char* text;
        const char* says;
    };
    // The cases fail at different stages. "abc" cannot be read as a value, the next two can be
    // read but do not fit an int, the two paths lead to no object, and the probe has no field
    // called speed. In the targets case the first path does resolve, so a list written only in
    // part would show in the final dump.
    const Case cases[] = {
        {"value", "abc", "\"abc\" is not a value as a data file writes it"},
        {"value", "\"seven\"", "HookProbe.value"},
        {"value", "{\"a\": 1}", "HookProbe.value"},
        {"target", "#Level/Nowhere", "no object at \"Level/Nowhere\""},
        {"targets", "[\"#Player\", \"#Gone\"]", "no object at \"Gone\""},
        {"speed", "1", "HookProbe has no field \"speed\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " = " + k.text);
        const auto r = model.editText(c, k.field, k.text);
        EXPECT_FALSE(r.ok);
        // Looks for a fragment only, so the rest of the message may be worded freely.
        EXPECT_NE(r.message.find(k.says), std::string::npos) << r.message;
        EXPECT_EQ(model.lastResult().message, r.message);
    }
    // The gate has one component, so index 5 is out of range and has to be reported as a failed
    // edit.
    EXPECT_FALSE(model.edit(5, "value", 1).ok) << "no such component";
    EXPECT_FALSE(model.press(c, "value").ok) << "value is no switch";
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->target.get(), gate);
    EXPECT_EQ(journal->count("Gate.onEdited"), 0);
    EXPECT_EQ(app::dumpState(engine), before);
}

TEST(InspectorSwitches, TheKitsEditorSwitchesAreMarkedAsButtons) {
    struct Case {
        const platform::core::TypeInfo& type;
        const char* field;
    };
    const Case cases[] = {{Reusable::Managers::LevelLoader::staticType(), "printSceneStatus"},
                          {Reusable::Zoning::SharedMaterialColorChanger::staticType(), "updateColor"},
                          {Reusable::UI::TestControlBehaviour::staticType(), "simulateWin"},
                          {Reusable::UI::TestControlBehaviour::staticType(), "simulateFail"}};
    for (const Case& k : cases) {
        // An unknown name gives null, and the fatal check then ends the test before the pointer is
        // used.
        const auto* f = k.type.findField(k.field);
        ASSERT_NE(f, nullptr) << k.field;
        EXPECT_TRUE(f->editorSwitch) << k.type.name << "." << k.field;
    }
    // The counter-example: an ordinary field of the same type must not turn into a button.
    EXPECT_FALSE(Reusable::Managers::LevelLoader::staticType().findField("preventLoadOnCreate")->editorSwitch);
}

class InspectorSwitchTest : public kit_test::KitTest {};

TEST_F(InspectorSwitchTest, SimulateWinEndsTheLevelWon) {
    kit_test::FlowSetup setup;
    setup.allLevels = kit_test::levelAssets(engine(), "All", 2, 0);
    kit_test::Flow flow = kit_test::buildFlow(engine(), setup, [](platform::core::Scene& s) {
        SceneObject& controls = s.createObject("TestControls");
        controls.add<Reusable::UI::TestControlBehaviour>();
        controls.add<Reusable::UI::TestActions>();
        // The last link of the chain. The pressed switch raises the win in TestActions, the
        // forwarder passes it to GameFlowActions, and the level manager and the save system are
        // checked for the result.
        s.createObject("Forwarder").add<inspector_test::WinForwarder>();
    });
    launch->frames(2);
    // Makes sure the level is not won beforehand, so the win seen later is due to the press.
    ASSERT_FALSE(flow.manager->levelCompleted);

    const int levelBefore = flow.save->currentLevel;

    InspectorModel model(engine());
    ASSERT_TRUE(model.selectPath("TestControls"));
    const size_t c = componentIndex(model, "TestControlBehaviour");
    ASSERT_TRUE(field(model, c, "simulateWin")->editorSwitch);
    // No frame runs between the press and the checks, so the whole chain from the switch to the
    // save has to finish inside this call.
    const auto r = model.press(c, "simulateWin");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(flow.manager->levelCompleted) << "the level ended won";
    EXPECT_EQ(flow.save->currentLevel, levelBefore + 1) << "the save system moved on to the next level";
    EXPECT_EQ(field(model, c, "simulateWin")->value, false) << "the switch is off again, ready for the next press";
}

TEST_F(InspectorSwitchTest, PrintSceneStatusLogsTheScenesList) {
    auto names = std::make_shared<Reusable::Configs::StringList>();
    names->items = {"Runner", "Bonus"};
    auto flags = std::make_shared<Reusable::Configs::BooleanList>();
    flags->items = {true, false};
    engine().assets().addSettings("Names", names);
    engine().assets().addSettings("Flags", flags);
    auto& s = engine().loadEmptyScene("Level");
    // Built on its own and attached only once its fields are filled in, so that
    // preventLoadOnCreate and both lists are in place before any hook of the loader can run.
    auto owned = std::make_unique<Reusable::Managers::LevelLoader>();
    owned->preventLoadOnCreate = true;
    owned->sceneNames = platform::core::AssetRef<Reusable::Configs::StringList>(names, "Names");
    owned->sceneActiveStatus = platform::core::AssetRef<Reusable::Configs::BooleanList>(flags, "Flags");
    s.createObject("LevelLoader").attach(std::move(owned));
    launch->frames(1);

    InspectorModel model(engine());
    ASSERT_TRUE(model.selectPath("#LevelLoader"));
    EXPECT_TRUE(model.press(0, "printSceneStatus").ok);
    // Names and flags are paired by position: "Runner" goes with true and "Bonus" with false.
    EXPECT_EQ(launch->logCount("Runner: Active"), 1);
    EXPECT_EQ(launch->logCount("Bonus: Inactive"), 1);
    EXPECT_EQ(field(model, 0, "printSceneStatus")->value, false);
}

} // namespace
