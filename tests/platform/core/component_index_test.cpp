// The scene's index of enabled components by type: creation order, kept up to date when
// components are enabled, disabled and destroyed within a frame, objects made and destroyed in the
// same frame, walks while hooks change it, and the services told of each change.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes what the engine tells services about component life into the probes' journal.
class LifeListener : public EngineService {
public:
    explicit LifeListener(HookLog& log) : m_log(log) {}
    // The service writes into the same journal as the probes, so the tests can check the order
    // between its calls and the components' own hooks.
    void onComponentEnabled(Component& c) override { m_log.record("service: " + c.object().name() + " enabled"); }
    void onComponentDisabled(Component& c) override { m_log.record("service: " + c.object().name() + " disabled"); }
    void onComponentDestroyed(Component& c) override { m_log.record("service: " + c.object().name() + " destroyed"); }

private:
    HookLog& m_log;
};

// A behaviour with a start but no update of its own, and one that inherits an update.
class StartOnly : public Behaviour {
    SCENTSTACK_TYPE(StartOnly)
public:
    void onStart() override {}
};
// This class adds nothing of its own, so it can count as updating only through the override in its
// base.
class InheritedUpdate : public HookProbe {
    SCENTSTACK_TYPE(InheritedUpdate)
};

class ComponentIndexTest : public CoreTest {
protected:
    // The names of the objects of the indexed probes, in the index's order.
    std::vector<std::string> indexed() {
        // The names are collected through the same each() walk that other code uses, so this
        // checks both what the index holds and the order in which it is visited.
        std::vector<std::string> names;
        for (HookProbe& p : scene().each<HookProbe>()) names.push_back(p.object().name());
        return names;
    }
    std::vector<std::string> indexedBehaviours() {
        std::vector<std::string> names;
        for (Behaviour& b : scene().each<Behaviour>()) names.push_back(b.object().name());
        return names;
    }
};

TEST_F(ComponentIndexTest, HoldsEnabledComponentsInCreationOrderUnderTheirTypeAndEveryBase) {
    probeObject("A");
    SceneObject& sleeper = scene().createObject("Sleeper");
    // The object is made inactive before the probe is added, so the probe exists but is not
    // enabled, and the index leaves it out.
    sleeper.setActive(false);
    sleeper.add<HookProbe>();
    probeObject("B");
    probeObject("C").setEnabled(false);
    EXPECT_THAT(indexed(), ElementsAre("A", "B"));
    // The same probes appear when asked for by their base class, with the same order and the same
    // gaps.
    EXPECT_THAT(indexedBehaviours(), ElementsAre("A", "B"));
    EXPECT_EQ(scene().first<HookProbe>()->object().name(), "A");

    sleeper.setActive(true); // made long before B: it takes its place in creation order
    scene().find("C")->get<HookProbe>()->setEnabled(true);
    EXPECT_THAT(indexed(), ElementsAre("A", "Sleeper", "B", "C"));
    frames(1);
    // Sleeper and C were enabled late, yet they start and update in creation order, not in the
    // order in which they were enabled.
    EXPECT_THAT(hooks.only("onStart"), ElementsAre("A.onStart", "Sleeper.onStart", "B.onStart", "C.onStart"));
    EXPECT_THAT(hooks.only("onUpdate"), ElementsAre("A.onUpdate", "Sleeper.onUpdate", "B.onUpdate", "C.onUpdate"));
}

TEST_F(ComponentIndexTest, EnableDisableAndDestroyWithinAFrameKeepTheIndexAndTheFrameCurrent) {
    HookProbe& a = probeObject("A");
    HookProbe& b = probeObject("B");
    HookProbe& c = probeObject("C");
    HookProbe& d = probeObject("D");
    frames(1);
    // A comes first in the update walk, so B, C and D are all still ahead of it when these changes
    // are made. The index must follow each change at once, before the frame ends.
    a.on(Hook::Update, [&](HookProbe&) {
        b.setEnabled(false);
        engine.destroy(c.object());
        EXPECT_THAT(indexed(), ElementsAre("A", "D")) << "gone from the index at once";
        b.setEnabled(true);
        EXPECT_THAT(indexed(), ElementsAre("A", "B", "D")) << "back in its place";
        d.object().setActive(false);
    });
    // The first frame's entries are dropped here, so the checks below see just the frame in which
    // the changes happen.
    hooks.clear();
    frames(1);
    EXPECT_THAT(hooks.only("onUpdate"), ElementsAre("A.onUpdate", "B.onUpdate"))
        << "B, enabled again ahead of the walk, updates; C destroyed and D deactivated do not";
    EXPECT_THAT(indexed(), ElementsAre("A", "B"));
    EXPECT_THAT(hooks.only("onDestroy"), ElementsAre("C.onDestroy"));
}

TEST_F(ComponentIndexTest, AnObjectMadeAndDestroyedInTheSameFrameLeavesNothingBehind) {
    HookProbe& maker = probeObject("Maker");
    frames(1);
    maker.on(Hook::Update, [&](HookProbe& self) {
        HookProbe& spark = probeObject("Spark");
        EXPECT_THAT(indexed(), ElementsAre("Maker", "Spark")) << "indexed as soon as it is enabled";
        engine.destroy(spark.object());
        EXPECT_THAT(indexed(), ElementsAre("Maker"));
        // The hook takes itself off, so the next frame makes no second Spark.
        self.on(Hook::Update, nullptr);
    });
    hooks.clear();
    frames(2);
    // Spark's whole life falls inside Maker's update in frame 2. The second frame is run to show
    // that nothing of it is left to start later.
    EXPECT_THAT(hooks.entries(),
                ElementsAre("-- frame 2", "Maker.onUpdate", "Spark.onCreate", "Spark.onEnable", "Spark.onDisable",
                            "Spark.onDestroy", "-- frame 3", "Maker.onUpdate"))
        << "it never starts or updates";
    EXPECT_EQ(scene().objects().size(), 1u);
    EXPECT_THAT(indexed(), ElementsAre("Maker"));
}

TEST_F(ComponentIndexTest, AComponentMadeDuringTheUpdatesStartsAndUpdatesFromTheNextFrame) {
    HookProbe& maker = probeObject("Maker");
    probeObject("Later");
    frames(1);
    maker.on(Hook::Update, [&](HookProbe& self) {
        probeObject("New");
        self.on(Hook::Update, nullptr);
    });
    hooks.clear();
    frames(2);
    // New is created and enabled in the middle of Maker's update, before Later gets its turn, but
    // does not update in that frame. In frame 3 its start comes before all the updates, and its
    // own update comes last.
    EXPECT_THAT(hooks.entries(), ElementsAre("-- frame 2", "Maker.onUpdate", "New.onCreate", "New.onEnable",
                                             "Later.onUpdate", "-- frame 3", "New.onStart", "Maker.onUpdate",
                                             "Later.onUpdate", "New.onUpdate"));
}

TEST_F(ComponentIndexTest, AWalkSeesTheIndexAsItStandsWhenItGetsThere) {
    probeObject("A");
    HookProbe& b = probeObject("B");
    probeObject("C");
    std::vector<std::string> walked;
    for (HookProbe& p : scene().each<HookProbe>()) {
        walked.push_back(p.object().name());
        // The changes are made once, while the walk stands at A, so B and the new D are both ahead
        // of it.
        if (walked.size() == 1) {
            engine.destroy(b);       // ahead of the walk: skipped
            probeObject("D");        // added ahead: visited
        }
        if (p.object().name() == "C") p.setEnabled(false); // the walk's own member: the walk goes on
    }
    // C is visited although it disables itself during the visit, and the walk still goes on to D.
    EXPECT_THAT(walked, ElementsAre("A", "C", "D"));
    EXPECT_THAT(indexed(), ElementsAre("A", "D"));
}

TEST_F(ComponentIndexTest, ALongWalkThatEmptiesMostOfTheIndexStillSeesItAsItStands) {
    // Enough members that the walk's removals repack the index several times under it.
    std::vector<HookProbe*> p;
    for (int i = 0; i < 60; ++i) p.push_back(&probeObject("P" + std::to_string(i)));
    std::vector<std::string> walked;
    for (HookProbe& probe : scene().each<HookProbe>()) {
        const std::string name = probe.object().name();
        walked.push_back(name);
        // Each probe drops out as it is visited, so the index shrinks behind the walk while the
        // walk keeps its place in it.
        probe.setEnabled(false); // behind the walk from now on
        if (name == "P10") p[3]->setEnabled(true); // back behind the walk: not visited
        if (name == "P20")
            for (int i = 21; i <= 30; ++i) p[static_cast<size_t>(i)]->setEnabled(false); // ahead: skipped
        // P50 is taken out while the walk is at P35 and put back at P40. It is in place again by
        // the time the walk gets there, so it is visited as usual.
        if (name == "P35") p[50]->setEnabled(false);
        if (name == "P40") {
            p[50]->setEnabled(true); // back ahead of the walk: visited
            p[25]->setEnabled(true); // back behind it: not visited
        }
    }
    std::vector<std::string> expected;
    // P0 to P20 and P31 to P59 are visited, 50 in all. Just the ten switched off ahead of the walk
    // and never put back in time are missing.
    for (int i = 0; i < 60; ++i)
        if (i <= 20 || i > 30) expected.push_back("P" + std::to_string(i));
    EXPECT_EQ(walked, expected);
    // P3 and P25 were enabled again after the walk had passed their places, so nothing switched
    // them off a second time.
    EXPECT_THAT(indexed(), ElementsAre("P3", "P25"));
    ASSERT_NE(scene().each<HookProbe>().first(), nullptr);
    EXPECT_EQ(scene().each<HookProbe>().first()->object().name(), "P3");
    EXPECT_EQ(scene().each<HookProbe>().size(), 2u);
}

TEST_F(ComponentIndexTest, ServicesHearComponentsEnabledDisabledAndDestroyed) {
    // The service is added before the probe is made, so it hears of the very first enable.
    engine.addService<LifeListener>(hooks);
    HookProbe& a = probeObject("A");
    a.setEnabled(false);
    // The probe is already disabled, so making its object inactive adds no entry to the journal.
    // Making it active again further down does enable it.
    a.object().setActive(false);
    a.setEnabled(true); // its object is inactive: nothing is enabled
    a.object().setActive(true);
    engine.destroy(a.object());
    frames(1);
    // The service hears of an enable or a disable just before the component's own hook, but of a
    // destroy just after onDestroy. The destroy was asked for between frames, and its hooks run
    // inside frame 1.
    EXPECT_THAT(hooks.entries(),
                ElementsAre("A.onCreate", "service: A enabled", "A.onEnable", "service: A disabled", "A.onDisable",
                            "service: A enabled", "A.onEnable", "-- frame 1", "service: A disabled", "A.onDisable",
                            "A.onDestroy", "service: A destroyed"));
    EXPECT_THAT(indexed(), IsEmpty());
}

TEST_F(ComponentIndexTest, ASceneLoadIndexesTheNewSceneAndThePersistentSurvivors) {
    HookProbe& keeper = probeObject("Keeper");
    keeper.object().setPersistent(true);
    probeObject("Gone");
    // Keeper starts in this frame, so the frame after the load can show that a survivor does not
    // start again: it just updates, while Fresh starts first.
    frames(1);
    load(scentstack_test::makeScene("Next", {scentstack_test::objectDesc("n", "Fresh", {scentstack_test::componentDesc("HookProbe")})}));
    EXPECT_THAT(indexed(), ElementsAre("Fresh", "Keeper")) << "survivors join after the scene's own objects";
    hooks.clear();
    frames(1);
    EXPECT_THAT(hooks.entries(), ElementsAre("-- frame 2", "Fresh.onStart", "Fresh.onUpdate", "Keeper.onUpdate"));
}

TEST(ComponentUpdateFlagTest, OnlyClassesThatOverrideOnUpdateJoinTheUpdateList) {
    // The flag asks whether a class or one of its bases below Behaviour overrides onUpdate.
    // StartOnly overrides only onStart, and Behaviour's own version does not count.
    EXPECT_FALSE(StartOnly::staticType().updates);
    EXPECT_FALSE(Behaviour::staticType().updates);
    EXPECT_TRUE(HookProbe::staticType().updates);
    EXPECT_TRUE(InheritedUpdate::staticType().updates);
}

} // namespace
} // namespace core_test

// The registrations stand outside the namespaces and so spell out each class and its base in full.
SCENTSTACK_REGISTER(core_test::StartOnly, platform::core::Behaviour, "IndexTestStartOnly")
SCENTSTACK_REGISTER(core_test::InheritedUpdate, scentstack_test::HookProbe, "IndexTestInheritedUpdate")
