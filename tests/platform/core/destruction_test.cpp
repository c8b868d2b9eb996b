// Deferred destruction: handles empty at once, hooks and freeing at the frame's flush point,
// hierarchies going together, repeated and nested destroy requests.
#include <gmock/gmock.h>

#include <algorithm>

#include "core_fixture.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks that a destroy request works in two steps: handles and lookups go empty at once, while
// hooks and freeing wait for the flush at the end of the frame. The tests build probe objects,
// usually run a frame so that they have started, ask for destruction between frames or from inside
// a hook, then step again and compare the journal and the scene's contents. References to
// destroyed objects hold only until that flush; afterwards the tests go by name and count. This
// helper compares addresses without reading through the pointer.
bool holds(const Scene& scene, const SceneObject* object) {
    return std::any_of(scene.objects().begin(), scene.objects().end(), [&](const auto& o) { return o.get() == object; });
}

// Each probe got onDisable before onDestroy, exactly once each.
void expectDisabledThenDestroyedOnce(const HookLog& hooks, const std::string& name) {
    // The counts have to be checked as well as the order: indexOf is negative for a missing entry,
    // so a probe that never got onDisable would still pass the comparison below.
    EXPECT_EQ(hooks.count(name + ".onDisable"), 1) << name;
    EXPECT_EQ(hooks.count(name + ".onDestroy"), 1) << name;
    EXPECT_LT(hooks.indexOf(name + ".onDisable"), hooks.indexOf(name + ".onDestroy")) << name;
}

class DestructionTest : public CoreTest {
protected:
    // The child's initialiser uses parent, so parent must stay declared before child. Frame 1 gets
    // the create, enable and start hooks out of the way and the journal is then cleared, which is
    // why the tests built on this see "-- frame 2" as their first marker.
    DestructionTest()
        : parent(probeObject("Parent").object()), child(probeObject("Child", &parent).object()) {
        frames(1);
        hooks.clear();
    }
    SceneObject& parent;
    SceneObject& child;
};

TEST_F(DestructionTest, HandlesEmptyAtOnceWhileTheObjectStaysInMemoryUntilTheFlush) {
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<HookProbe> childProbe(child.get<HookProbe>());
    engine.destroy(parent);

    EXPECT_FALSE(parentRef.valid());
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_FALSE(childRef.valid()) << "children go with their parent";
    EXPECT_FALSE(childProbe.valid()) << "a handle to a component of a destroyed object";
    EXPECT_TRUE(parent.destroyRequested());
    EXPECT_TRUE(child.destroyRequested());
    // Still in the scene's list although find no longer gives it: the list changes only at the
    // flush, and that keeps the parent and child references usable up to here.
    EXPECT_TRUE(holds(scene(), &parent)) << "freed before the end of the frame";
    EXPECT_FALSE(scene().find("Parent").valid());
    EXPECT_THAT(hooks.entries(), IsEmpty()) << "hooks wait for the end of the frame";

    frames(1);
    EXPECT_THAT(scene().objects(), IsEmpty());
    EXPECT_THAT(scene().components(), IsEmpty());
    expectDisabledThenDestroyedOnce(hooks, "Parent");
    expectDisabledThenDestroyedOnce(hooks, "Child");
    // The hooks belong to the frame that flushed, not to the destroy call made before its marker.
    EXPECT_LT(hooks.indexOf("-- frame 2"), hooks.indexOf("Parent.onDisable"));
}

TEST_F(DestructionTest, DestroyingAChildDetachesItFromItsSurvivingParent) {
    engine.destroy(child);
    // Detaching is part of the flush too, so the parent still counts the dying child until the
    // frame has run.
    EXPECT_EQ(parent.transform().childCount(), 1u);
    frames(1);
    EXPECT_EQ(parent.transform().childCount(), 0u);
    EXPECT_EQ(scene().objects().size(), 1u);
    // Child has no onUpdate here: a destroyed object stops updating at once, even though it stays
    // in the scene until the frame ends.
    EXPECT_THAT(hooks.entries(), ElementsAre("-- frame 2", "Parent.onUpdate", "Child.onDisable", "Child.onDestroy"));
}

TEST_F(DestructionTest, DestroyingOneComponentKeepsItsObject) {
    HookProbe& probe = *parent.get<HookProbe>();
    Ref<HookProbe> probeRef(probe);
    engine.destroy(probe);
    EXPECT_FALSE(probeRef.valid());
    EXPECT_EQ(parent.get<HookProbe>(), nullptr) << "lookups no longer find a component being destroyed";
    frames(1);
    EXPECT_TRUE(parent.components().empty());
    EXPECT_TRUE(holds(scene(), &parent));
    // The one component left is Child's probe; Parent remains as an object with none.
    EXPECT_EQ(scene().components().size(), 1u);
    EXPECT_THAT(hooks.entries(), ElementsAre("-- frame 2", "Child.onUpdate", "Parent.onDisable", "Parent.onDestroy"));
}

TEST_F(CoreTest, AnInactiveObjectThatNeverRanAHookIsFreedWithoutAny) {
    SceneObject& sleeper = scene().createObject("Sleeper");
    // Must come before add: a probe added to an inactive object gets no onCreate, and without that
    // there is no onDisable or onDestroy to deliver either.
    sleeper.setActive(false);
    sleeper.add<HookProbe>();
    engine.destroy(sleeper);
    frames(1);
    EXPECT_THAT(scene().objects(), IsEmpty());
    EXPECT_THAT(hooks.entries(), ElementsAre("-- frame 1"));
}

// Destroy requests that overlap within one frame; every hook must still run exactly once.
struct OverlapCase {
    const char* name;
    std::function<void(Engine&, SceneObject& parent, SceneObject& child)> request;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlappingDestroyTest : public DestructionTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingDestroyTest, EachHookRunsOnce) {
    // Made between frames, so both requests are pending when the same flush handles them.
    GetParam().request(engine, parent, child);
    frames(1);
    EXPECT_THAT(scene().objects(), IsEmpty());
    expectDisabledThenDestroyedOnce(hooks, "Parent");
    expectDisabledThenDestroyedOnce(hooks, "Child");
}

INSTANTIATE_TEST_SUITE_P(
    Core, OverlappingDestroyTest,
    ::testing::Values(OverlapCase{"SameObjectTwice",
                                  [](Engine& e, SceneObject& p, SceneObject&) {
                                      e.destroy(p);
                                      e.destroy(p);
                                  }},
                      OverlapCase{"ParentThenChild",
                                  [](Engine& e, SceneObject& p, SceneObject& c) {
                                      e.destroy(p);
                                      // The first request already marked the child along with its
                                      // parent, so this one repeats it.
                                      e.destroy(c);
                                  }},
                      OverlapCase{"ChildThenParent",
                                  [](Engine& e, SceneObject& p, SceneObject& c) {
                                      e.destroy(c);
                                      e.destroy(p);
                                  }},
                      OverlapCase{"ComponentThenItsObject",
                                  [](Engine& e, SceneObject& p, SceneObject&) {
                                      // The probe is looked up before anything is destroyed,
                                      // because get returns null for a component that is being
                                      // destroyed.
                                      e.destroy(*p.get<HookProbe>());
                                      e.destroy(p);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroying more from inside the hooks of an object being destroyed.
struct NestedCase {
    const char* name;
    Hook hook;
    bool componentOnly; // destroy only the other's probe, not its object
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class NestedDestroyTest : public CoreTest, public ::testing::WithParamInterface<NestedCase> {};

// The hook runs inside the flush of frame 2, which is already working through First, and adds
// Victim to the work. Both must be finished before that frame returns.
TEST_P(NestedDestroyTest, WhatTheHookDestroysGetsItsHooksInTheSameFlush) {
    // The victim comes first in the scene, so no accident of order can hide a missed hook.
    HookProbe& victim = probeObject("Victim");
    HookProbe& first = probeObject("First");
    probeObject("Bystander");
    // A handle rather than a plain reference, so the hook can tell whether the victim is still
    // there.
    Ref<HookProbe> victimRef(victim);
    first.on(GetParam().hook, [victimRef, componentOnly = GetParam().componentOnly](HookProbe& p) {
        if (!victimRef.valid()) return;
        if (componentOnly) p.engine().destroy(*victimRef);
        else p.engine().destroy(victimRef->object());
    });
    frames(1);
    engine.destroy(first.object());
    frames(1);
    expectDisabledThenDestroyedOnce(hooks, "First");
    expectDisabledThenDestroyedOnce(hooks, "Victim");
    // Destroying only the probe leaves the Victim object beside Bystander, hence 2; otherwise
    // Bystander is alone. Either way the one remaining component is Bystander's probe.
    EXPECT_EQ(scene().objects().size(), GetParam().componentOnly ? 2u : 1u);
    EXPECT_EQ(scene().components().size(), 1u);
    frames(1);
    // A hook put off to a later flush would turn up here, after frame 3's marker.
    EXPECT_THAT(journalFrom(3), ElementsAre("-- frame 3", "Bystander.onUpdate"));
}

INSTANTIATE_TEST_SUITE_P(Core, NestedDestroyTest,
                         ::testing::Values(NestedCase{"ObjectInOnDestroy", Hook::Destroy, false},
                                           NestedCase{"ObjectInOnDisable", Hook::Disable, false},
                                           NestedCase{"ComponentInOnDestroy", Hook::Destroy, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, AnObjectMadeInOnDestroySurvivesTheFlushAndStartsNextFrame) {
    HookProbe& dying = probeObject("Dying");
    dying.on(Hook::Destroy, [](HookProbe& p) { p.scene().createObject("Remains").add<HookProbe>(); });
    frames(1);
    engine.destroy(dying.object());
    frames(2);
    // Remains is created and enabled inside frame 2's flush, right after the hook that made it,
    // but onStart waits for frame 3 because frame 2's updates are over.
    EXPECT_THAT(journalFrom(2), ElementsAre("-- frame 2", "Dying.onDisable", "Dying.onDestroy", "Remains.onCreate",
                                            "Remains.onEnable", "-- frame 3", "Remains.onStart", "Remains.onUpdate"));
    // Stops the test here if the scene is empty, since the next line indexes the first object.
    ASSERT_EQ(scene().objects().size(), 1u);
    EXPECT_EQ(scene().objects()[0]->name(), "Remains");
}

TEST_F(CoreTest, AnObjectDestroyedInTheFrameItWasMadeNeverStartsOrUpdates) {
    HookProbe& maker = probeObject("Maker");
    maker.on(Hook::Update, [](HookProbe& p) {
        // Maker updates on each frame; without this check frame 2 would make another Brief and add
        // its hooks to the journal.
        if (p.time().frameCount() != 1) return;
        SceneObject& made = p.scene().createObject("Brief");
        made.add<HookProbe>();
        p.engine().destroy(made);
    });
    frames(2);
    // Creating and enabling happen at once inside Maker's update, and the flush of the same frame
    // disables and destroys Brief, leaving no frame in which it could start.
    EXPECT_THAT(journalFrom(1), ElementsAre("-- frame 1", "Maker.onStart", "Maker.onUpdate", "Brief.onCreate",
                                            "Brief.onEnable", "Brief.onDisable", "Brief.onDestroy", "-- frame 2",
                                            "Maker.onUpdate"));
}

} // namespace
} // namespace core_test

namespace core_test {
namespace {

TEST_F(CoreTest, AnObjectMadeUnderADyingParentDuringItsHooksGoesWithIt) {
    HookProbe& dying = probeObject("Dying");
    SceneObject& parent = dying.object();
    // The parent is still in memory while its hooks run, so it can be given a child; the flush
    // must then take in an object that did not exist when destruction was asked for.
    dying.on(Hook::Destroy, [&](HookProbe&) { probeObject("Late", &parent); });
    frames(1);
    engine.destroy(parent);
    frames(1);
    // The search includes inactive objects, so a Late that was merely switched off would not pass
    // for a freed one.
    EXPECT_FALSE(scene().findIncludingInactive("Late").valid()) << "a child outlived its freed parent";
    for (const auto& o : scene().objects()) EXPECT_EQ(o->transform().parent(), nullptr) << o->path();
    EXPECT_EQ(hooks.count("Late.onDestroy"), 1);
}

TEST_F(CoreTest, ALoadAskedForInsideAnUpdateWaitsForTheEndOfTheFrame) {
    source->addScene(scentstack_test::makeScene("Next", {scentstack_test::objectDesc("fresh", "Fresh")}));
    HookProbe& asker = probeObject("Asker");
    HookProbe& later = probeObject("Later");
    // Asker is made first, so its request comes before Later's update in the same frame. Loading
    // at once would remove Later before its turn.
    asker.on(Hook::Update, [&](HookProbe&) { engine.loadScene("Next"); });
    frames(1);
    // The second probe still updated in the frame that asked, from the old scene.
    EXPECT_EQ(hooks.count("Later.onUpdate"), 1);
    (void)later;
    // The load is finished by the time the frame returns, with no second frame needed.
    EXPECT_TRUE(scene().find("Fresh").valid());
    EXPECT_EQ(warningsContaining("asked for during a frame"), 1);
}

} // namespace
} // namespace core_test
