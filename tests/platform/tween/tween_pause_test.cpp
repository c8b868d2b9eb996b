// Tweens through a pause: the game's wait where they stand, the UI's own (a target or owner under
// a canvas, or started whilePaused) run on by the real frame time, and the game's pick up where
// they stopped.
#include "tween_fixture.h"

#include "platform/ui/canvas.h"

namespace tween_test {
namespace {

class TweenPauseTest : public TweenTest {
protected:
    // A canvas with a panel under it: the UI layer.
    SceneObject& uiObject(const std::string& name) {
        SceneObject& canvas = engine.scene().createObject("Canvas");
        canvas.add<platform::ui::Canvas>();
        return engine.scene().createObject(name, &canvas);
    }
};

TEST_F(TweenPauseTest, OnlyTheUiLayersTweensAndThoseStartedWhilePausedRunOn) {
    SceneObject& game = object("Game");
    SceneObject& panel = uiObject("Panel");
    SceneObject& ownerUi = uiObject("Owner");
    auto& owner = ownerUi.add<UpdateAction>();
    float ownedValue = 0.0f, freeValue = 0.0f;
    tweens.moveX(game, 10.0f, 1.0f);
    tweens.moveX(panel, 10.0f, 1.0f);
    tweens.value(0.0f, 10.0f, 1.0f).owner(owner).onUpdate([&](float v) { ownedValue = v; });
    tweens.value(0.0f, 10.0f, 1.0f).whilePaused().onUpdate([&](float v) { freeValue = v; });
    frames(15); // a quarter of the way
    engine.setPaused(true);
    frames(30); // half a second of real time, none of game time
    EXPECT_NEAR(game.transform().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(panel.transform().position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(ownedValue, 7.5f, 1e-3f);
    EXPECT_NEAR(freeValue, 7.5f, 1e-3f);

    engine.setPaused(false);
    frames(45);
    EXPECT_FLOAT_EQ(game.transform().position().x, 10.0f);
    EXPECT_FALSE(tweens.isTweening(game));
}

TEST_F(TweenPauseTest, AGameTweenStartedWhilePausedWaitsForTheResume) {
    SceneObject& game = object("Game");
    engine.setPaused(true);
    tweens.moveX(game, 10.0f, 0.5f);
    frames(60);
    EXPECT_EQ(game.transform().position().x, 0.0f);
    EXPECT_TRUE(tweens.isTweening(game));
    engine.setPaused(false);
    frames(30);
    EXPECT_FLOAT_EQ(game.transform().position().x, 10.0f);
}

} // namespace
} // namespace tween_test
