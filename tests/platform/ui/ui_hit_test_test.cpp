/*
 * Builds small scenes of canvases, images, buttons and pointer areas and checks which component
 * UiSystem::hitTest returns for a screen pixel. The scenes are set up in reference units, and px()
 * halves those to pixels before most queries. The tests change flags, sort orders and positions
 * between queries without laying out again, so they also require hitTest to work from the current
 * scene. A result may be a Button, a PointerArea or a bare Image that merely shields what lies
 * below, or null when nothing takes the pointer.
 */
#include <string>

#include "platform/ui/text_label.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using UiHitTest = UiTest;

// Centre of the 1080 x 1920 reference layout, in reference units; px() turns it into pixel (270,
// 480).
constexpr glm::vec2 kCentreRef{540, 960};

TEST_F(UiHitTest, TheHigherSortOrderWinsAcrossCanvasesAndTiesGoToTheLaterCanvas) {
    SceneObject& first = canvas("First", 5);
    SceneObject& second = canvas("Second", 0);
    // Both buttons cover the same square, 390 to 690 across and 810 to 1110 up, so only the canvas
    // order can decide between them.
    Button& a = button("A", first, kCentreRef, {300, 300});
    Button& b = button("B", second, kCentreRef, {300, 300});
    const glm::vec2 centre = px(540, 960);

    EXPECT_EQ(ui.hitTest(centre), &a) << "created first, but sorted above";
    first.get<Canvas>()->sortOrder = -5;
    EXPECT_EQ(ui.hitTest(centre), &b);
    first.get<Canvas>()->sortOrder = 0;
    EXPECT_EQ(ui.hitTest(centre), &b) << "equal sort orders: the later canvas draws on top";
    // In reference units, 1200 is above the buttons' top edge at 1110.
    EXPECT_EQ(ui.hitTest(px(540, 1200)), nullptr) << "outside both buttons";
}

TEST_F(UiHitTest, WithinACanvasLaterSiblingsAndChildrenLieOnTop) {
    SceneObject& c = canvas("Canvas");
    Button& parent = button("Parent", c, kCentreRef, {600, 600});
    // The centre counts from the parent's bottom left corner at (240, 660), so the child is
    // centred at (340, 760) and stays clear of the parent's centre.
    Button& child = button("Child", parent.object(), {100, 100}, {200, 200});
    // Spans 640 to 940 across while Parent ends at 840. The probe at 740 is therefore inside both
    // and the one at 890 inside Later alone.
    Button& later = button("Later", c, {540 + 250, 960}, {300, 300});

    EXPECT_EQ(ui.hitTest(px(540, 960)), &parent);
    EXPECT_EQ(ui.hitTest(px(240 + 100, 660 + 100)), &child) << "a child lies over its parent";
    EXPECT_EQ(ui.hitTest(px(540 + 200, 960)), &later) << "a later sibling lies over an earlier one";
    EXPECT_EQ(ui.hitTest(px(540 + 350, 960)), &later) << "outside the parent, inside the later sibling";
}

TEST_F(UiHitTest, ThePointerInputFlagMakesAnImageTransparent) {
    SceneObject& c = canvas("Canvas");
    Button& below = button("Below", c, kCentreRef, {400, 400});
    // Same rectangle as Below and created after it, so it covers the button completely. It has no
    // button of its own, which is why the Image itself is the expected result.
    Image& cover = box("Cover", c, kCentreRef, {400, 400}).object().add<Image>();
    const glm::vec2 centre = px(540, 960);

    EXPECT_EQ(ui.hitTest(centre), &cover) << "an image that takes the pointer shields what lies below";
    cover.raycastTarget = false;
    EXPECT_EQ(ui.hitTest(centre), &below);
    cover.raycastTarget = true;
    cover.setEnabled(false);
    EXPECT_EQ(ui.hitTest(centre), &below) << "a disabled image takes no input";

    // The cover is still disabled here, so a null result can only come from the button's own image
    // refusing the pointer.
    below.object().get<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hitTest(centre), nullptr) << "a button takes the pointer through its object's image";
    below.object().get<Image>()->raycastTarget = true;
    below.object().get<Image>()->setEnabled(false);
    EXPECT_EQ(ui.hitTest(centre), nullptr) << "also when that image is disabled";
}

TEST_F(UiHitTest, InactiveObjectsDisabledComponentsAndDisabledCanvasesAreSkipped) {
    SceneObject& back = canvas("Back", 0);
    SceneObject& front = canvas("Front", 1);
    Button& fallback = button("Fallback", back, kCentreRef, {400, 400});
    Button& top = button("Top", front, kCentreRef, {400, 400});
    PointerArea& area = pointerArea("Area", front);
    // The area fills Front and was created after Top, so while enabled it would win at the centre
    // and hide what the next checks look at.
    area.setEnabled(false);
    const glm::vec2 centre = px(540, 960);

    EXPECT_EQ(ui.hitTest(centre), &top);
    top.object().setActive(false);
    EXPECT_EQ(ui.hitTest(centre), &fallback) << "inactive object";
    top.object().setActive(true);
    top.setEnabled(false);
    EXPECT_EQ(ui.hitTest(centre), top.object().get<Image>()) << "a disabled button's image still shields what is below";
    // With the button still disabled, taking its image out of the hit test as well is what lets
    // the pointer through to the back canvas.
    top.object().get<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hitTest(centre), &fallback);
    top.object().get<Image>()->raycastTarget = true;
    top.setEnabled(true);
    front.get<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui.hitTest(centre), &fallback) << "disabled canvas";
    front.get<Canvas>()->setEnabled(true);
    front.setActive(false);
    EXPECT_EQ(ui.hitTest(centre), &fallback) << "inactive canvas object";
    front.setActive(true);

    top.object().setActive(false);
    // The 400-unit buttons start at 340 across and 760 up, so (100, 100) misses both and only the
    // area could answer there.
    EXPECT_EQ(ui.hitTest(px(100, 100)), nullptr) << "a disabled pointer area without an image is no target";
    area.setEnabled(true);
    EXPECT_EQ(ui.hitTest(px(100, 100)), &area);
    EXPECT_EQ(ui.hitTest(centre), &area) << "over the whole canvas, above the back canvas's button";
}

TEST_F(UiHitTest, APressOnAButtonsChildGoesToTheButton) {
    SceneObject& c = canvas("Canvas");
    Button& b = button("Play", c, kCentreRef, {400, 200});
    // Icon and label both stretch over the whole button, so the button's own image is never the
    // topmost graphic at the probed point.
    SceneObject& icon = fill("Icon", b.object()).object();
    icon.add<Image>();
    SceneObject& label = fill("Label", b.object()).object();
    label.add<TextLabel>().text = "Play";

    EXPECT_EQ(ui.hitTest(px(540, 960)), &b) << "the icon image is hit, the press goes up to its button";
    icon.get<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hitTest(px(540, 960)), &b) << "labels take no pointer input";
}

TEST_F(UiHitTest, EdgesOfARectCountAsInside) {
    SceneObject& c = canvas("Canvas");
    PointerArea& area = pointerArea("Area", c);
    Button& b = button("B", c, kCentreRef, {200, 200});
    // These corners are already pixels of the 540 x 960 screen, so they do not go through px().
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(0, 960), glm::vec2(540, 0)}) EXPECT_EQ(ui.hitTest(p), &area);
    EXPECT_EQ(ui.hitTest(px(440, 860)), &b);
    EXPECT_EQ(ui.hitTest(px(640, 1060)), &b);
    // The button spans 440 to 640 across, or pixels 220 to 320. Reference x 641 is pixel 320.5,
    // half a pixel past the inclusive edge.
    EXPECT_EQ(ui.hitTest(px(641, 1060)), &area);
    EXPECT_EQ(ui.hitTest({-1, 100}), nullptr) << "off the screen";
}

TEST_F(UiHitTest, HitTestingSeesTheCurrentFlagsWithoutAnExplicitLayout) {
    SceneObject& c = canvas("Canvas");
    Button& b = button("B", c, kCentreRef, {200, 200});
    b.object().setActive(false);
    // This layout runs while the button is inactive and so leaves it out; a hitTest that relied on
    // that stored result would miss the button below.
    ui.layout(kScreen);
    b.object().setActive(true);
    EXPECT_EQ(ui.hitTest(px(540, 960)), &b);
    // Now centred at pixel (50, 50) and 100 pixels wide, far from the probed screen centre.
    b.object().get<UiRect>()->anchoredPosition = {100, 100};
    EXPECT_EQ(ui.hitTest(px(540, 960)), nullptr) << "moved since the last layout";
}

// The level's layers: the touch area lies above the start and in-game canvases and below the end
// screens, so the first touch reaches it and an end screen's buttons take their clicks.
TEST_F(UiHitTest, TheTouchAreaLiesBetweenThePlayCanvasesAndTheEndScreens) {
    SceneObject& start = canvas("StartCanvas", 1);
    fill("Backdrop", start).object().add<Image>().color = {0, 0, 0, 0.5f};
    button("Settings", start, {980, 1820}, {100, 100});
    SceneObject& inGame = canvas("InGameCanvas", 2);
    button("Pause", inGame, {100, 1820}, {100, 100});
    SceneObject& touch = canvas("TouchCanvas", 5);
    PointerArea& touchArea = pointerArea("TouchArea", touch);
    SceneObject& victory = canvas("VictoryCanvas", 10);
    fill("Panel", victory).object().add<Image>();
    Button& next = button("NextBtn", victory, {540, 500}, {500, 160});
    // Switched off after it is built, so the first two queries see the layers as they are during
    // play.
    victory.setActive(false);

    EXPECT_EQ(ui.hitTest(px(540, 960)), &touchArea);
    EXPECT_EQ(ui.hitTest(px(980, 1820)), &touchArea) << "the start canvas's own button lies below the touch area";

    victory.setActive(true);
    EXPECT_EQ(ui.hitTest(px(540, 500)), &next);
    // NextBtn reaches only from 420 to 580 up, so at 960 the panel's image is topmost and, having
    // no button above it in the hierarchy, is returned itself.
    EXPECT_EQ(ui.hitTest(px(540, 960)), victory.transform().find("Panel")->object().get<Image>())
        << "the end screen's panel shields the touch area";
}

} // namespace
} // namespace ui_test
