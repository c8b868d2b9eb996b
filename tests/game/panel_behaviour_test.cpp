// The panel opening: from the closed look to the scales and opacities captured at creation, with
// the next button and the background's pointer input held back until the opening is done.
#include "game/panel_behaviour.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace {

using platform::core::SceneObject;
using platform::ui::Image;
using platform::ui::TextLabel;

constexpr float kStep = 1.0f / 60.0f;

class PanelBehaviourTest : public ::testing::Test {
protected:
    PanelBehaviourTest() {
        engine.log().setEcho(false);
        platform::tween::installTweenSystem(engine);
        engine.loadEmptyScene("Level");
    }

    // A panel (background alpha 0.8) with one image (alpha 0.4, scale 2) and one label (alpha 1,
    // scale 1), a next button, and the behaviour on the panel's object, which starts `active`.
    PanelBehaviour& build(bool withElements = true, bool active = true) {
        panelObject = &engine.scene().createObject("Panel");
        panelObject->setActive(active);
        background = &panelObject->add<Image>();
        background->color = {0.1f, 0.2f, 0.3f, 0.8f};
        button = &engine.scene().createObject("NextBtn", panelObject);
        auto owned = std::make_unique<PanelBehaviour>();
        owned->panel = background;
        owned->NextBtn = button;
        if (withElements) {
            SceneObject& i = engine.scene().createObject("Icon", panelObject);
            image = &i.add<Image>();
            image->color = {1.0f, 0.5f, 0.0f, 0.4f};
            i.transform().setLocalScale(glm::vec3(2.0f));
            label = &engine.scene().createObject("Title", panelObject).add<TextLabel>();
            label->color = {0.0f, 0.0f, 0.0f, 1.0f};
            owned->images = {image};
            owned->texts = {label};
        }
        return static_cast<PanelBehaviour&>(panelObject->attach(std::move(owned)));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }

    platform::core::Engine engine;
    SceneObject* panelObject = nullptr;
    SceneObject* button = nullptr;
    Image* background = nullptr;
    Image* image = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(PanelBehaviourTest, OpensFromTheCapturedScalesAndAlphasAndReleasesTheButtonAtTheEnd) {
    build();
    // The closed look at once.
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(background->raycastTarget);
    EXPECT_EQ(background->color.a, 0.0f);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->transform().localScale(), glm::vec3(1.0f)); // 2 x 0.5
    EXPECT_EQ(label->transform().localScale(), glm::vec3(0.5f));

    frames(15); // halfway
    EXPECT_NEAR(image->color.a, 0.2f, 1e-4f);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(background->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(image->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(image->color.r, 1.0f); // the colour itself stays
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(background->raycastTarget);

    frames(14);
    EXPECT_FALSE(button->activeSelf());
    frames(1); // 0.5 s
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(background->raycastTarget);
    EXPECT_FLOAT_EQ(image->color.a, 0.4f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(background->color.a, 0.8f);
    EXPECT_EQ(image->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(background->color.g, 0.2f);
}

TEST_F(PanelBehaviourTest, EachOpeningEndsAtTheValuesCapturedAtCreation) {
    PanelBehaviour& p = build(true, false); // created when first switched on
    image->color.a = 0.4f;
    panelObject->setActive(true);
    frames(30);
    image->color.a = 0.9f; // later changes are not picked up
    p.initialScaleAmount = 0.0f;
    panelObject->setActive(false);
    panelObject->setActive(true);
    EXPECT_EQ(image->transform().localScale(), glm::vec3(0.0f)); // growing from nothing
    EXPECT_FALSE(button->activeSelf());
    frames(30);
    EXPECT_FLOAT_EQ(image->color.a, 0.4f);
    EXPECT_EQ(image->transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(PanelBehaviourTest, WithNoElementsOnlyTheBackgroundFadesIn) {
    build(false);
    frames(29);
    EXPECT_FALSE(button->activeSelf());
    frames(1);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FLOAT_EQ(background->color.a, 0.8f);
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(PanelBehaviourTest, ReopeningWhileOpeningLetsTheFirstCompletionReleaseTheButton) {
    build();
    frames(10);
    panelObject->setActive(false);
    panelObject->setActive(true); // the closed look again; the first tweens still run
    EXPECT_FALSE(button->activeSelf());
    frames(20); // the first opening completes
    EXPECT_TRUE(button->activeSelf());
    frames(10);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FLOAT_EQ(background->color.a, 0.8f);
}

TEST_F(PanelBehaviourTest, ARemovedPanelEndsItsTweensQuietly) {
    build();
    frames(5);
    engine.destroy(*panelObject);
    frames(40);
    EXPECT_TRUE(engine.log().lines().empty());
}

} // namespace
