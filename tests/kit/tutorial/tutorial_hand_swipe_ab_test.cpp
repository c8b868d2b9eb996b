// The tutorial hand: its walk along the waypoints at constant speed, the rest at the last one,
// the restart, the arrival threshold, and what it does without waypoints or once disabled.
#include "kit/tutorial/tutorial_hand_swipe_ab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/core/transform.h"
#include "platform/scene/mesh_renderer.h"

namespace {

using platform::core::SceneObject;
using platform::scene::MeshRenderer;
using Reusable::Tutorial::TutorialHandSwipeAB;

class TutorialHandTest : public kit_test::KitTest {
protected:
    TutorialHandTest() { engine().loadEmptyScene("Level"); }

    // A hand with a renderer over waypoints at `points` (created at once; its first frame is due).
    TutorialHandSwipeAB& hand(const std::vector<glm::vec3>& points, glm::vec3 offset = glm::vec3(0.0f)) {
        auto owned = std::make_unique<TutorialHandSwipeAB>();
        owned->followOffset = offset;
        for (glm::vec3 p : points) {
            SceneObject& w = engine().scene().createObject("Waypoint");
            w.transform().setPosition(p);
            owned->waypoints.emplace_back(&w);
        }
        handObject = &engine().scene().createObject("Hand");
        renderer = &handObject->add<MeshRenderer>();
        handObject->transform().setPosition({50.0f, 50.0f, 50.0f});
        return static_cast<TutorialHandSwipeAB&>(handObject->attach(std::move(owned)));
    }
    glm::vec3 where() const { return handObject->transform().position(); }

    SceneObject* handObject = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(TutorialHandTest, WalksTenUnitsInTwoSecondsRestsAndStartsAgain) {
    TutorialHandSwipeAB& h = hand({{0, 0, 0}, {10, 0, 0}}, {0, 1, 0});
    launch->frames(1); // placed at A, shown, and the first step taken
    EXPECT_TRUE(renderer->enabled());
    EXPECT_NEAR(where().x, 5.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(where().y, 1.0f);
    launch->frames(59); // 1 s
    EXPECT_NEAR(where().x, 5.0f, 1e-3f);
    launch->frames(59);
    EXPECT_NEAR(where().x, 5.0f * 119 / 60, 1e-3f);
    EXPECT_EQ(h.targetIndex(), 1);
    // Within reach of B (0.083 short, squared well under 0.02): arrived, and it moves no further.
    launch->frames(1); // 2 s
    EXPECT_EQ(h.targetIndex(), 2);
    EXPECT_NEAR(where().x, 5.0f * 119 / 60, 1e-3f);
    launch->frames(149); // resting, visible, near B
    EXPECT_NEAR(where().x, 5.0f * 119 / 60, 1e-3f);
    EXPECT_TRUE(renderer->enabled());
    // 2.5 s of rest is 150 frames, not a rounding frame more: back to A on the 150th.
    int restFrames = 149;
    while (h.targetIndex() == 2 && restFrames < 152) {
        launch->frames(1);
        ++restFrames;
    }
    EXPECT_EQ(restFrames, 150);
    EXPECT_NEAR(where().x, 0.0f, 1e-4f);
    EXPECT_EQ(h.targetIndex(), 1);
    launch->frames(60);
    EXPECT_NEAR(where().x, 5.0f, 1e-3f); // walking again
    EXPECT_TRUE(h.moving());
}

TEST_F(TutorialHandTest, ASingleWaypointHoldsTheHandThereAndReplacesItEveryRest) {
    TutorialHandSwipeAB& h = hand({{2, 0, 3}});
    launch->frames(1);
    EXPECT_EQ(where(), glm::vec3(2, 0, 3));
    EXPECT_TRUE(renderer->enabled());
    handObject->transform().setPosition({7, 0, 0}); // something moves it
    launch->frames(150);
    EXPECT_EQ(where(), glm::vec3(2, 0, 3));
    EXPECT_EQ(h.targetIndex(), 1);
}

TEST_F(TutorialHandTest, ArrivesOnlyWithinTheSquaredDistance) {
    TutorialHandSwipeAB& h = hand({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}});
    h.movementSpeed = 0.0f; // it stays where it is put
    launch->frames(1);
    for (float squared : {0.0201f, 0.0199f}) {
        handObject->transform().setPosition({1.0f - std::sqrt(squared), 0.0f, 0.0f});
        launch->frames(1);
        EXPECT_EQ(h.targetIndex(), squared < TutorialHandSwipeAB::kArrivedSquaredDistance ? 2 : 1) << squared;
    }
}

TEST_F(TutorialHandTest, PassesOneWaypointPerFrame) {
    TutorialHandSwipeAB& h = hand({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    launch->frames(1);
    EXPECT_EQ(h.targetIndex(), 2);
    EXPECT_EQ(where(), glm::vec3(0.0f)); // heading for the next one, at the same place
    launch->frames(1);
    EXPECT_EQ(h.targetIndex(), 3);
    launch->frames(1);
    EXPECT_GT(where().x, 0.0f);
}

TEST_F(TutorialHandTest, WithoutWaypointsItWarnsAndStaysHiddenAndStill) {
    TutorialHandSwipeAB& h = hand({});
    launch->frames(30);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(where(), glm::vec3(50, 50, 50));
    EXPECT_FALSE(h.moving());
    h.StartTutorial();
    EXPECT_EQ(launch->logCount("Please provide waypoints to TutorialHand!"), 2);
}

TEST_F(TutorialHandTest, DisableSwitchesTheHandOffForGood) {
    TutorialHandSwipeAB& h = hand({{0, 0, 0}, {10, 0, 0}});
    launch->frames(30);
    h.DisableTutorial();
    EXPECT_FALSE(handObject->activeSelf());
    handObject->setActive(true);
    const glm::vec3 stopped = where();
    launch->frames(30);
    EXPECT_EQ(where(), stopped);
    EXPECT_FALSE(h.moving());
}

TEST_F(TutorialHandTest, AHandWithoutARendererStillWalksAndSaysSo) {
    auto owned = std::make_unique<TutorialHandSwipeAB>();
    SceneObject& w0 = engine().scene().createObject("A");
    SceneObject& w1 = engine().scene().createObject("B");
    w1.transform().setPosition({1, 0, 0});
    owned->waypoints = {&w0, &w1};
    SceneObject& o = engine().scene().createObject("Bare");
    o.attach(std::move(owned));
    launch->frames(60);
    EXPECT_GT(o.transform().position().x, 1.0f - std::sqrt(TutorialHandSwipeAB::kArrivedSquaredDistance));
    EXPECT_EQ(launch->logCount("the hand has no MeshRenderer"), 1);
}

} // namespace
