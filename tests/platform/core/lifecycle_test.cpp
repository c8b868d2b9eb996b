// The order of behaviour hooks: at scene load, across frames, on activation and enabling, for
// objects made mid-frame, on destruction, on scene replacement and on quit.
#include <gmock/gmock.h>

#include <functional>

#include "core_fixture.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::makeTemplate;
using scentstack_test::objectDesc;

// Never returns by itself, so it runs until its object is deactivated or destroyed. The counter is
// held by reference and must outlive the routine. Started between frames, it counts 1 in the next
// frame, because the increment follows the wait.
Routine countFrames(int& counter) {
    for (;;) {
        co_await NextFrame{};
        ++counter;
    }
}

using LifecycleTest = CoreTest;

// The walk is depth first: Child comes after its parent First and before First's sibling Second.
// Creation and enabling are paired per component, so First is already enabled when Child is
// created, whereas the starts of all three precede the first update.
TEST_F(LifecycleTest, ActiveObjectsAtLoadCreateThenEnableInFileOrderThenStartBeforeTheFirstUpdate) {
    load(makeScene("Load", {objectDesc("first", "First", {componentDesc("HookProbe")},
                                       {objectDesc("child", "Child", {componentDesc("HookProbe")})}),
                            objectDesc("second", "Second", {componentDesc("HookProbe")})}));
    frames(2);
    // Create and enable stand before the "-- frame 1" marker because loading runs them itself;
    // starting waits for the first frame and does not recur in the second.
    EXPECT_THAT(hooks.entries(),
                ElementsAre("First.onCreate", "First.onEnable", "Child.onCreate", "Child.onEnable", "Second.onCreate",
                            "Second.onEnable",                                                      //
                            "-- frame 1", "First.onStart", "Child.onStart", "Second.onStart",       //
                            "First.onUpdate", "Child.onUpdate", "Second.onUpdate",                  //
                            "-- frame 2", "First.onUpdate", "Child.onUpdate", "Second.onUpdate"));
}

TEST_F(LifecycleTest, InactiveAtLoadRunsNothingUntilFirstActivatedAndRegistersItsSingletonOnlyThen) {
    // The scene is built in a lambda because `active` has to be changed on the description before
    // it goes into the list.
    load(makeScene("Sleepy", [] {
        auto sleeper = objectDesc("sleeper", "Sleeper", {componentDesc("HookProbe")},
                                  {objectDesc("dreamer", "Dreamer", {componentDesc("HookProbe")})});
        sleeper.active = false;
        return std::vector{objectDesc("awake", "Awake", {componentDesc("HookProbe")}), sleeper};
    }()));
    SceneObject& sleeper = *scene().findIncludingInactive("Sleeper");
    HookProbe& sleeperProbe = *sleeper.get<HookProbe>();
    // Attached after the load, yet still in time: the object is inactive, so its onCreate has not
    // run. The singleton lookup below can therefore tell whether creation happened.
    sleeperProbe.on(Hook::Create, [](HookProbe& p) { p.scene().setSingleton(p); });
    frames(2);
    EXPECT_THAT(hooks.entries(), ElementsAre("Awake.onCreate", "Awake.onEnable", "-- frame 1", "Awake.onStart",
                                             "Awake.onUpdate", "-- frame 2", "Awake.onUpdate"));
    EXPECT_FALSE(scene().singleton<HookProbe>().valid());
    EXPECT_FALSE(sleeperProbe.created());

    hooks.clear();
    sleeper.setActive(true);
    // Checked before another frame runs, which shows that setActive itself runs the pending
    // onCreate and does not leave it to the frame.
    EXPECT_EQ(scene().singleton<HookProbe>().get(), &sleeperProbe);
    frames(1);
    // Dreamer wakes along with its parent, each created and enabled in turn. Both start before
    // Awake is updated, so late starters still precede the updates of the frame.
    EXPECT_THAT(hooks.entries(),
                ElementsAre("Sleeper.onCreate", "Sleeper.onEnable", "Dreamer.onCreate", "Dreamer.onEnable",
                            "-- frame 3", "Sleeper.onStart", "Dreamer.onStart", "Awake.onUpdate", "Sleeper.onUpdate",
                            "Dreamer.onUpdate"));
}

TEST_F(LifecycleTest, ADisabledComponentRunsNoHookUntilEnabled) {
    // The last argument, false, disables the component while its object stays active. That differs
    // from the inactive object of the test before and is why a plain find reaches "Off" below.
    load(makeScene("Switch", {objectDesc("off", "Off", {componentDesc("HookProbe", nlohmann::json::object(), false)}),
                              objectDesc("on", "On", {componentDesc("HookProbe")})}));
    frames(2);
    EXPECT_THAT(hooks.entries(), ElementsAre("On.onCreate", "On.onEnable", "-- frame 1", "On.onStart", "On.onUpdate",
                                             "-- frame 2", "On.onUpdate"));

    hooks.clear();
    HookProbe& off = *scene().find("Off")->get<HookProbe>();
    off.setEnabled(true);
    frames(1);
    off.setEnabled(false);
    frames(1);
    off.setEnabled(true);
    frames(1);
    // onCreate and onStart appear once, at the first enabling; the second enabling gives only
    // onEnable. The changes take effect between frames, so onDisable is logged ahead of the "--
    // frame 4" marker. Off is updated before On although it was enabled later, in keeping with
    // their order in the scene.
    EXPECT_THAT(hooks.entries(),
                ElementsAre("Off.onCreate", "Off.onEnable",                                     //
                            "-- frame 3", "Off.onStart", "Off.onUpdate", "On.onUpdate",         //
                            "Off.onDisable", "-- frame 4", "On.onUpdate",                       //
                            "Off.onEnable", "-- frame 5", "Off.onUpdate", "On.onUpdate"));
}

TEST_F(LifecycleTest, DeactivatingDisablesTheHierarchyAndEndsRoutinesReactivatingOnlyEnables) {
    HookProbe& runner = probeObject("Runner");
    probeObject("Legs", &runner.object());
    int ticks = 0;
    runner.startRoutine(countFrames(ticks));
    frames(2);
    EXPECT_EQ(ticks, 2);

    hooks.clear();
    runner.object().setActive(false);
    // Counted before the next frame, so the routine must end within setActive(false) and not
    // merely be passed over later.
    EXPECT_EQ(engine.routines().running(), 0u);
    frames(2);
    runner.object().setActive(true);
    frames(1);
    // Legs follows Runner in both directions without being touched itself. Frames 3 and 4 are
    // empty, and reactivation brings neither a second onCreate nor a second onStart.
    EXPECT_THAT(hooks.entries(), ElementsAre("Runner.onDisable", "Legs.onDisable", "-- frame 3", "-- frame 4",
                                             "Runner.onEnable", "Legs.onEnable", "-- frame 5", "Runner.onUpdate",
                                             "Legs.onUpdate"));
    EXPECT_EQ(ticks, 2) << "a routine of a deactivated object ended and must not resume";
}

// No frame runs in this test, so both hooks must come from setParent itself. The shelf is made
// inactive before the box arrives, which makes the change of parent the sole cause.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
    SceneObject& shelf = scene().createObject("Shelf");
    shelf.setActive(false);
    HookProbe& box = probeObject("Box");
    hooks.clear();
    box.transform().setParent(&shelf.transform());
    EXPECT_FALSE(box.isActiveAndEnabled());
    box.transform().setParent(nullptr);
    EXPECT_THAT(hooks.entries(), ElementsAre("Box.onDisable", "Box.onEnable"));
}

// Ways of making an object in the middle of the update loop; each makes one named "Spawned".
struct SpawnCase {
    const char* name;
    std::function<void(Engine&)> prepare; // before the first frame
    std::function<void(Engine&)> spawn;   // during an onUpdate
};

void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from CoreTest;
// TestWithParam would bring in a second ::testing::Test base.
class SpawnMidFrameTest : public CoreTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnMidFrameTest, CreatesAndEnablesAtOnceStartsNextFrameAndIsNotUpdatedInItsFirstFrame) {
    HookProbe& spawner = probeObject("Spawner");
    probeObject("Later");
    GetParam().prepare(engine);
    // The function is copied into the hook. The frame check limits it to one spawn; without it,
    // each update of Spawner would make another object and the journal of frame 3 would differ.
    spawner.on(Hook::Update, [spawn = GetParam().spawn](HookProbe& p) {
        if (p.time().frameCount() == 2) spawn(p.engine());
    });
    frames(3);
    // Later comes after Spawner in the walk, so the new object appears while the walk is under
    // way. It gets onCreate and onEnable inside Spawner's update, but no update in frame 2, as it
    // has not started. In frame 3 it starts ahead of the updates and is updated last.
    EXPECT_THAT(journalFrom(2),
                ElementsAre("-- frame 2", "Spawner.onUpdate", "Spawned.onCreate", "Spawned.onEnable", "Later.onUpdate",
                            "-- frame 3", "Spawned.onStart", "Spawner.onUpdate", "Later.onUpdate", "Spawned.onUpdate"));
}

// The three ways must yield the same journal. In the Copy case this also requires the copy not to
// land under the inactive holder, or its onCreate would not run at once.
INSTANTIATE_TEST_SUITE_P(
    Core, SpawnMidFrameTest,
    ::testing::Values(
        SpawnCase{"AddComponent", [](Engine&) {},
                  [](Engine& e) { e.scene().createObject("Spawned").add<HookProbe>(); }},
        SpawnCase{"Instantiate",
                  [](Engine& e) {
                      e.assets().addTemplate(makeTemplate("Spawned", objectDesc("", "Spawned", {componentDesc("HookProbe")})));
                  },
                  [](Engine& e) { e.instantiate(*e.assets().objectTemplate("Spawned")); }},
        SpawnCase{"Copy",
                  [](Engine& e) {
                      // The original sits under an inactive holder, so it never runs a hook itself.
                      SceneObject& holder = e.scene().createObject("Holder");
                      holder.setActive(false);
                      e.scene().createObject("Spawned", &holder).add<HookProbe>();
                  },
                  [](Engine& e) { e.copy(*e.scene().findIncludingInactive("Spawned")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the physics phase's contact delivery makes (a bottle picked up) moves in the same frame as
// what made it: it starts right after the delivery and is updated in that frame's update phase.
// What its own onStart makes waits for the next frame, as anything made in a start or an update.
TEST_F(LifecycleTest, MadeDuringThePhysicsPhaseStartsAfterItAndIsUpdatedInTheSameFrame) {
    // `then` is empty until the test sets it, and calling an empty std::function throws, hence the
    // guard.
    struct Spawning : StageRunner {
        std::function<void(Engine&)> then;
        void runStage(Engine& e) override {
            if (then) then(e);
        }
    } physics;
    engine.addStageRunner(FrameStage::Physics, physics);
    probeObject("Before");
    physics.then = [&](Engine& e) {
        if (e.time().frameCount() != 2) return;
        // onCreate and onEnable have already run when add returns, but onStart has not, so the
        // hook attached here is still in time.
        e.scene().createObject("Spawned").add<HookProbe>().on(Hook::Start, [](HookProbe& p) {
            p.scene().createObject("Grandchild").add<HookProbe>();
        });
    };
    frames(3);
    // Spawned starts in frame 2, ahead of Before's update, and is updated in the same frame.
    // Grandchild, made inside that start, is created and enabled at once but starts in frame 3:
    // one round of starts does not take in what it makes itself.
    EXPECT_THAT(journalFrom(2),
                ElementsAre("-- frame 2", "Spawned.onCreate", "Spawned.onEnable", "Spawned.onStart",
                            "Grandchild.onCreate", "Grandchild.onEnable", "Before.onUpdate", "Spawned.onUpdate",
                            "-- frame 3", "Grandchild.onStart", "Before.onUpdate", "Spawned.onUpdate",
                            "Grandchild.onUpdate"));
    // The runner is a local variable while the engine belongs to the fixture and outlives it, so
    // it has to be taken out before the test returns.
    engine.removeStageRunner(FrameStage::Physics, physics);
}

TEST_F(LifecycleTest, DestroyedMidFrameSkipsTheRestOfTheFrameThenDisablesAndDestroysAtTheEnd) {
    HookProbe& a = probeObject("A");
    HookProbe& b = probeObject("B");
    probeObject("C");
    int bTicks = 0;
    b.startRoutine(countFrames(bTicks));
    Ref<SceneObject> bRef(b.object());
    // A is updated before B, so B is destroyed while its own update in frame 2 is still to come.
    a.on(Hook::Update, [&](HookProbe& p) {
        if (p.time().frameCount() != 2) return;
        p.engine().destroy(*bRef);
        // The reference turns invalid as soon as destroy is called, although onDisable and
        // onDestroy run only at the end of the frame.
        EXPECT_FALSE(bRef.valid());
    });
    frames(1);
    b.invoke("Op", 0.0f); // due in frame 2: must not run on a destroyed target
    frames(2);
    // B.onUpdate is missing from frame 2, and B's last two hooks follow C's update. Frame 3 shows
    // nothing more of B.
    EXPECT_THAT(journalFrom(2), ElementsAre("-- frame 2", "A.onUpdate", "C.onUpdate", "B.onDisable", "B.onDestroy",
                                            "-- frame 3", "A.onUpdate", "C.onUpdate"));
    // The single tick comes from frame 1. In frame 2 the routine would have resumed after the
    // updates, by which time its object was already destroyed.
    EXPECT_EQ(bTicks, 1) << "the routine of an object destroyed in frame 2 resumed in frame 2";
}

TEST_F(LifecycleTest, LoadingASceneTearsTheOldOneDownBeforeCreatingTheNewOne) {
    Ref<HookProbe> old(probeObject("Old"));
    frames(1);
    hooks.clear();
    load(makeScene("Next", {objectDesc("new", "New", {componentDesc("HookProbe")})}));
    // No frame runs after the load, so the entries come from the load alone: the old component is
    // fully gone before the new one is created.
    EXPECT_THAT(hooks.entries(), ElementsAre("Old.onDisable", "Old.onDestroy", "New.onCreate", "New.onEnable"));
    EXPECT_FALSE(old.valid());
    EXPECT_EQ(scene().name(), "Next");
}

TEST_F(LifecycleTest, QuitRunsEveryOnQuitThenTheServicesThenTearsDown) {
    // Writes into the same log as the hooks, so the place of the services' quit among them can be
    // compared.
    struct QuitWitness : EngineService {
        explicit QuitWitness(HookLog& log) : log(log) {}
        void onQuit() override { log.note("services quit"); }
        HookLog& log;
    };
    engine.addService<QuitWitness>(hooks);
    probeObject("A");
    probeObject("B");
    // Its probe sits on an inactive object and was never created, so it must get no onQuit,
    // onDisable or onDestroy; the expected list has no entry for it.
    SceneObject& sleeper = scene().createObject("Sleeper");
    sleeper.setActive(false);
    sleeper.add<HookProbe>();
    frames(1);
    hooks.clear();
    engine.quit();
    EXPECT_TRUE(engine.hasQuit());
    // Each step finishes for all components before the next begins: A and B both hear onQuit
    // before the service does, and B is disabled before A is destroyed.
    EXPECT_THAT(hooks.entries(), ElementsAre("A.onQuit", "B.onQuit", "-- services quit", "A.onDisable", "B.onDisable",
                                             "A.onDestroy", "B.onDestroy"));
    hooks.clear();
    engine.quit();
    EXPECT_THAT(hooks.entries(), IsEmpty()) << "a second quit runs nothing";
}

// A hook that ends the scene (a quit, or an empty scene loaded at once) while the frame still
// walks it: the walk stops reaching its components, and nothing of the scene is freed under it.
struct EndingHook {
    const char* name;
    Hook hook;      // of object A, which the frame reaches first
    bool destroyA;  // A is destroyed in its update, so that its onDestroy runs in the flush
    bool quits;     // else the hook loads the empty scene "Next"
};

class SceneEndingHook : public LifecycleTest, public ::testing::WithParamInterface<EndingHook> {};

TEST_P(SceneEndingHook, TheFrameGoesOnWithoutTheOldScene) {
    const EndingHook& c = GetParam();
    HookProbe& a = probeObject("A");
    probeObject("B");
    probeObject("C");
    frames(1);
    // `quits` is captured by value, and the hook runs later, inside the frame below, where it ends
    // the scene that the frame is walking.
    auto end = [this, quits = c.quits](HookProbe&) {
        if (quits) engine.quit();
        else engine.loadEmptyScene("Next");
    };
    // onDestroy runs in the frame only if something destroys A, so these cases have its update do
    // that. The flush after the updates then calls the hook that ends the scene.
    if (c.destroyA) a.on(Hook::Update, [this](HookProbe& self) { engine.destroy(self.object()); });
    a.on(c.hook, end);
    hooks.clear();
    frames(1);
    // Ending the scene in A's update stops the walk before B, giving 0. In the destroy cases the
    // flush comes after the updates, so B has had its one update.
    EXPECT_EQ(hooks.count("B.onUpdate"), c.hook == Hook::Update ? 0 : 1) << c.name;
    // Exactly one: B is torn down with its scene, and the interrupted frame must not destroy it
    // again.
    EXPECT_EQ(hooks.count("B.onDestroy"), 1) << c.name << ": the old scene was torn down";
    EXPECT_EQ(engine.hasQuit(), c.quits) << c.name;
    // After a quit the engine still has a scene to run with, one named "Quit".
    EXPECT_EQ(scene().name(), c.quits ? "Quit" : "Next") << c.name;
    frames(2); // the engine runs on with the scene it was left with
    // The log was not cleared, so an unchanged count after two more frames shows that the old
    // scene's components are no longer reached.
    EXPECT_EQ(hooks.count("C.onUpdate"), c.hook == Hook::Update ? 0 : 1) << c.name;
}

// The two flags are `destroyA` and `quits`, in that order. `destroyA` goes with the Destroy hook,
// as that hook needs A destroyed within the frame.
INSTANTIATE_TEST_SUITE_P(Hooks, SceneEndingHook,
                         ::testing::Values(EndingHook{"QuitInAnUpdate", Hook::Update, false, true},
                                           EndingHook{"EmptySceneInAnUpdate", Hook::Update, false, false},
                                           EndingHook{"QuitInADestroyHook", Hook::Destroy, true, true},
                                           EndingHook{"EmptySceneInADestroyHook", Hook::Destroy, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace core_test
