/*
 * The first Keeper created becomes the instance and its object is carried from scene to scene
 * until the application quits. A duplicate in a later scene loses its object after the next frame,
 * and an instance created on a child object is moved to the root so that it isn't lost with its
 * parent.
 */
#include "kit/singleton/persistent_singleton.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace persistent_test {

using namespace platform::core;

class Keeper : public Reusable::Singleton::PersistentSingleton<Keeper> {
    SCENTSTACK_TYPE(Keeper)

public:
    // Points to a flag outside the component, because the component itself can't be asked once it
    // is gone. Null means that nobody is watching.
    bool* destroyed = nullptr;
    void onDestroy() override {
        if (destroyed) *destroyed = true;
    }
};

} // namespace persistent_test

SCENTSTACK_REGISTER(persistent_test::Keeper, platform::core::Behaviour, "KitTestPersistentKeeper")

namespace persistent_test {
namespace {

class PersistentSingletonTest : public ::testing::Test {
protected:
    PersistentSingletonTest() { engine.log().setEcho(false); }
    // Declared before the engine, so it is destroyed after it and a Keeper that dies with the
    // engine can still write to the flag.
    bool destroyed = false;
    Engine engine;
};

TEST_F(PersistentSingletonTest, TheInstanceSurvivesSceneLoads) {
    Scene& s1 = engine.loadEmptyScene("One");
    Keeper& k = s1.createObject("Keeper").add<Keeper>();
    Ref<Keeper> kept(&k);
    engine.loadEmptyScene("Two");
    engine.loadEmptyScene("Three");
    ASSERT_TRUE(kept);
    EXPECT_EQ(Keeper::Instance().get(), &k);
    // The object belongs to whichever scene is current, not to the one it was created in.
    EXPECT_EQ(&k.object().scene(), &engine.scene());
    EXPECT_TRUE(k.object().persistent());
}

TEST_F(PersistentSingletonTest, ADuplicateInALaterSceneIsDestroyed) {
    Keeper& k = engine.loadEmptyScene("One").createObject("Keeper").add<Keeper>();
    Scene& s2 = engine.loadEmptyScene("Two");
    Keeper& again = s2.createObject("Keeper").add<Keeper>();
    Ref<SceneObject> againObject(&again.object());
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(againObject);
    EXPECT_EQ(Keeper::Instance().get(), &k);
}

TEST_F(PersistentSingletonTest, ItsObjectIsDestroyedWhenTheApplicationQuits) {
    Keeper& k = engine.loadEmptyScene().createObject("Keeper").add<Keeper>();
    // Set before quit, which destroys the object at once; no frame is run in between.
    k.destroyed = &destroyed;
    engine.quit();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Keeper::Instance());
}

TEST_F(PersistentSingletonTest, AChildObjectIsMovedToTheRootSoItSurvives) {
    Scene& s = engine.loadEmptyScene();
    SceneObject& parent = s.createObject("Parent");
    Keeper& k = s.createObject("Keeper", &parent).add<Keeper>();
    // The move happens while the component is being added, with a log message, and so before any
    // scene load could destroy the parent.
    EXPECT_EQ(k.transform().parent(), nullptr);
    EXPECT_TRUE(engine.log().contains("is not a root object"));
    engine.loadEmptyScene("Two");
    EXPECT_EQ(Keeper::Instance().get(), &k);
}

} // namespace
} // namespace persistent_test
