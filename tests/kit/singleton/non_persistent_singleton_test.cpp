/*
 * The first component of a class to be created becomes its Instance(), and a later one on another
 * object has that object destroyed at the end of the frame. Two small behaviours, Probe and Other,
 * are run on a bare Engine to show when the registration happens, when it is given up and that
 * classes don't share it. Destruction is deferred, so the tests run a frame before they check that
 * something is gone. They hold a Ref to whatever may be destroyed, since a Ref turns empty where a
 * plain reference would dangle.
 */
#include "kit/singleton/non_persistent_singleton.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace singleton_test {

using namespace platform::core;

// A per-scene singleton with creation work of its own, counted.
class Probe : public Reusable::Singleton::NonPersistentSingleton<Probe> {
    SCENTSTACK_TYPE(Probe)

public:
    int creationWork = 0;
    void onCreate() override {
        // The base call does the registering, so an override that leaves it out would never become
        // the instance. It returns normally for a duplicate too, which is why the counter still
        // rises there.
        NonPersistentSingleton::onCreate();
        ++creationWork;
    }
};

// Another class, to show that each class has its own instance.
class Other : public Reusable::Singleton::NonPersistentSingleton<Other> {
    SCENTSTACK_TYPE(Other)
};

} // namespace singleton_test

SCENTSTACK_REGISTER(singleton_test::Probe, platform::core::Behaviour, "KitTestSingletonProbe")
SCENTSTACK_REGISTER(singleton_test::Other, platform::core::Behaviour, "KitTestSingletonOther")

namespace singleton_test {
namespace {

class NonPersistentSingletonTest : public ::testing::Test {
protected:
    NonPersistentSingletonTest() { engine.log().setEcho(false); }
    Engine engine;
};

TEST_F(NonPersistentSingletonTest, InstanceIsEmptyUntilTheFirstIsCreated) {
    Scene& s = engine.loadEmptyScene();
    EXPECT_FALSE(Probe::Instance());
    Probe& p = s.createObject("P").add<Probe>();
    EXPECT_EQ(Probe::Instance().get(), &p);
    EXPECT_FALSE(Other::Instance());
}

TEST_F(NonPersistentSingletonTest, ADuplicateLosesItsObjectAfterTheFrameButItsCreationWorkRuns) {
    Scene& s = engine.loadEmptyScene();
    Probe& first = s.createObject("First").add<Probe>();
    Probe& second = s.createObject("Second").add<Probe>();
    // Taken before the frame, because second and its object must not be touched once the frame has
    // destroyed them.
    Ref<SceneObject> secondObject(&second.object());

    EXPECT_EQ(Probe::Instance().get(), &first);
    EXPECT_EQ(second.creationWork, 1);
    EXPECT_EQ(first.creationWork, 1);
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Probe::Instance().get(), &first);
    EXPECT_EQ(first.creationWork, 1);
}

// The duplicate shares its object with the registered instance, so destroying that object would
// take the instance with it; the duplicate is left in place instead.
TEST_F(NonPersistentSingletonTest, ASecondBehaviourOnTheRegisteredObjectLeavesItAlone) {
    Scene& s = engine.loadEmptyScene();
    SceneObject& o = s.createObject("Both");
    Probe& first = o.add<Probe>();
    o.add<Probe>();
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(o.destroyRequested());
    EXPECT_EQ(Probe::Instance().get(), &first);
}

TEST_F(NonPersistentSingletonTest, AfterASceneLoadInstanceIsTheNewScenes) {
    Scene& s1 = engine.loadEmptyScene("One");
    Ref<Probe> old(&s1.createObject("P").add<Probe>());
    Scene& s2 = engine.loadEmptyScene("Two");
    EXPECT_FALSE(old);
    // The old scene's instance must give up its registration as it goes, or the new Probe would
    // count as a duplicate and lose its object.
    EXPECT_FALSE(Probe::Instance()); // the old one is gone and nothing is left registered
    Probe& fresh = s2.createObject("P").add<Probe>();
    EXPECT_EQ(Probe::Instance().get(), &fresh);
    EXPECT_EQ(fresh.creationWork, 1);
    EXPECT_FALSE(fresh.object().destroyRequested());
}

TEST_F(NonPersistentSingletonTest, TheNextInstanceTakesOverWhenTheRegisteredOneIsDestroyed) {
    Scene& s = engine.loadEmptyScene();
    Probe& first = s.createObject("First").add<Probe>();
    engine.destroy(first.object());
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(Probe::Instance());
    Probe& next = s.createObject("Next").add<Probe>();
    EXPECT_EQ(Probe::Instance().get(), &next);
    // A further frame, since a wrongly requested destruction would only take effect at its end.
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(Probe::Instance());
}

TEST_F(NonPersistentSingletonTest, AnInactiveObjectRegistersWhenFirstActivated) {
    Scene& s = engine.loadEmptyScene();
    SceneObject& o = s.createObject("Later");
    // Switched off before the component is added, so creation waits for the activation; an
    // inactive object therefore can't claim the instance ahead of an active one.
    o.setActive(false);
    Probe& p = o.add<Probe>();
    EXPECT_FALSE(Probe::Instance());
    EXPECT_EQ(p.creationWork, 0);
    o.setActive(true);
    EXPECT_EQ(Probe::Instance().get(), &p);
    EXPECT_EQ(p.creationWork, 1);
}

} // namespace
} // namespace singleton_test
