/*
 * Checks the rectangles, scales and draw order that UiSystem::layout computes from the scene. Each
 * test builds elements in reference units, calls layout with a screen size, then compares the
 * pixel rectangles kept in each UiRect or the order of the draw list. Those results belong to the
 * last layout call, so a test that changes the scene lays out again before it compares. The
 * helpers give rectangle comparisons a small tolerance and reduce the draw list to object names.
 */
#include "platform/ui/ui_layout.h"

#include <sstream>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace ui_test {
namespace {

// Gives a failed comparison readable corners, for example "[(220, 455) - (320, 505)]".
std::string describe(const ScreenRect& r) {
    std::ostringstream out;
    out << "[(" << r.min.x << ", " << r.min.y << ") - (" << r.max.x << ", " << r.max.y << ")]";
    return out.str();
}

::testing::AssertionResult sameRect(const ScreenRect& actual, const ScreenRect& expected) {
    // Absolute tolerance in pixels, applied to each coordinate of both corners, so float rounding
    // passes but a visible shift does not.
    const float tolerance = 1e-3f;
    if (glm::all(glm::lessThanEqual(glm::abs(actual.min - expected.min), glm::vec2(tolerance))) &&
        glm::all(glm::lessThanEqual(glm::abs(actual.max - expected.max), glm::vec2(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
}

// Object names from back to front as of the last layout call; without a fresh layout, later scene
// changes are not expected to show here.
std::vector<std::string> drawOrder(const UiSystem& ui) {
    std::vector<std::string> names;
    for (const UiElement& e : ui.drawList()) names.push_back(e.object->name());
    return names;
}

using UiLayoutTest = UiTest;

// One element directly under a canvas, on the 540 x 960 screen (0.5 pixels per reference unit).
TEST_F(UiLayoutTest, AnchorsPivotPositionAndSizeGiveTheUsualRects) {
    // Expected rectangles are pixels, the other values reference units. In the off-centre pivot
    // case the point stays at pixel (270, 480) and the size is 100 x 50 pixels; pivot (0.25, 1)
    // puts a quarter of the width to its left and the full height below it, giving (245, 430) to
    // (345, 480). On stretched axes sizeDelta is added to the anchor span: down the left half the
    // width is 540 - 40 = 500 units, or 250 pixels, starting at 10 units, or pixel 5.
    const struct {
        const char* what;
        glm::vec2 anchorMin, anchorMax, sizeDelta, position, pivot;
        ScreenRect expected;
    } cases[] = {
        {"point anchor at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.5f, 0.5f}, {{220, 455}, {320, 505}}},
        {"bottom-left anchor, pivot at the corner", {0, 0}, {0, 0}, {200, 100}, {40, 60}, {0, 0}, {{20, 30}, {120, 80}}},
        {"top-right anchor, pivot at the corner", {1, 1}, {1, 1}, {100, 100}, {-20, -40}, {1, 1}, {{480, 890}, {530, 940}}},
        {"pivot off centre moves the rect, not the point", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.25f, 1.0f},
         {{245, 430}, {345, 480}}},
        {"stretched both ways with an inset", {0, 0}, {1, 1}, {-100, -200}, {0, 0}, {0.5f, 0.5f}, {{25, 50}, {515, 910}}},
        {"stretched along the bottom edge", {0, 0}, {1, 0}, {0, 200}, {0, 0}, {0.5f, 0}, {{0, 0}, {540, 100}}},
        {"stretched down the left half", {0, 0}, {0.5f, 1}, {-40, 0}, {10, 0}, {0, 0.5f}, {{5, 0}, {255, 960}}},
    };
    SceneObject& c = canvas("Canvas");
    for (const auto& k : cases) {
        UiRect& r = element(k.what, c, k.anchorMin, k.anchorMax, k.sizeDelta, k.position, k.pivot);
        ui.layout(kScreen);
        EXPECT_TRUE(sameRect(r.screenRect(), k.expected)) << k.what;
        EXPECT_EQ(r.screenScale(), glm::vec2(0.5f)) << k.what;
        // Leaves just the element under test active in the next round, as all cases share one
        // canvas.
        r.object().setActive(false);
    }
}

TEST_F(UiLayoutTest, TheReferenceLayoutScalesToTheScreenByTheSmallerFit) {
    SceneObject& c = canvas("Canvas");
    UiRect& point = element("Point", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    UiRect& corner = element("Corner", c, {1, 1}, {1, 1}, {100, 100}, {-20, -40}, {1, 1});
    UiRect& inset = element("Inset", c, {0, 0}, {1, 1}, {-100, -200});
    // The same three elements are laid out again for each screen, so a result must not depend on
    // the size used before.
    const struct {
        glm::ivec2 screen;
        float scale;
        ScreenRect point, corner, inset;
    } cases[] = {
        {{540, 960}, 0.5f, {{220, 455}, {320, 505}}, {{480, 890}, {530, 940}}, {{25, 50}, {515, 910}}},
        {{1080, 1920}, 1.0f, {{440, 910}, {640, 1010}}, {{960, 1780}, {1060, 1880}}, {{50, 100}, {1030, 1820}}},
        // A square screen fits the reference height: 1080 / 1920 pixels per unit, and the canvas
        // is wider than the reference in its own units.
        {{1080, 1080}, 0.5625f, {{483.75f, 511.875f}, {596.25f, 568.125f}}, {{1012.5f, 1001.25f}, {1068.75f, 1057.5f}},
         {{28.125f, 56.25f}, {1051.875f, 1023.75f}}},
    };
    for (const auto& k : cases) {
        // The scale is the smaller of width / 1080 and height / 1920. For the square screen that
        // is min(1, 0.5625), which makes the canvas 1080 / 0.5625 = 1920 units wide. Corner's
        // right edge then lies 20 units, or 11.25 pixels, in from 1080, at 1068.75.
        EXPECT_FLOAT_EQ(Canvas::scaleFor(k.screen), k.scale);
        ui.layout(k.screen);
        EXPECT_TRUE(sameRect(point.screenRect(), k.point)) << k.screen.x << "x" << k.screen.y;
        EXPECT_TRUE(sameRect(corner.screenRect(), k.corner)) << k.screen.x << "x" << k.screen.y;
        EXPECT_TRUE(sameRect(inset.screenRect(), k.inset)) << k.screen.x << "x" << k.screen.y;
        EXPECT_EQ(ui.screenSize(), k.screen);
    }
}

TEST_F(UiLayoutTest, NestedRectsAreLaidOutInsideTheirParents) {
    SceneObject& c = canvas("Canvas");
    // A 600 x 400 panel 100 units right of the centre; a content area inset 20 units inside it; a
    // close box pinned to the content's top-right corner; a bar along the content's bottom.
    UiRect& panel = element("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {100, 0});
    // A sizeDelta of -40 on stretched anchors takes 20 units off each side. The panel spans 340 to
    // 940 across, so the content spans 360 to 920, or pixels 180 to 460.
    UiRect& content = element("Content", panel.object(), {0, 0}, {1, 1}, {-40, -40});
    UiRect& close = element("Close", content.object(), {1, 1}, {1, 1}, {50, 50}, {0, 0}, {1, 1});
    // The bottom pivot makes the position the bar's lower edge: 10 units above the content's
    // bottom at 780 gives 790 to 820, or pixels 395 to 410.
    UiRect& bar = element("Bar", content.object(), {0, 0}, {1, 0}, {0, 30}, {0, 10}, {0.5f, 0});
    ui.layout(kScreen);
    EXPECT_TRUE(sameRect(panel.screenRect(), {{170, 380}, {470, 580}}));
    EXPECT_TRUE(sameRect(content.screenRect(), {{180, 390}, {460, 570}}));
    EXPECT_TRUE(sameRect(close.screenRect(), {{435, 545}, {460, 570}}));
    EXPECT_TRUE(sameRect(bar.screenRect(), {{180, 395}, {460, 410}}));

    // From +100 to -100 is 200 units, so the close box, two levels down, must move 100 pixels to
    // the left.
    panel.anchoredPosition = {-100, 0};
    ui.layout(kScreen);
    EXPECT_TRUE(sameRect(close.screenRect(), {{335, 545}, {360, 570}})) << "children follow a moved parent";
}

TEST_F(UiLayoutTest, LocalScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
    SceneObject& c = canvas("Canvas");
    UiRect& panel = element("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}, {0, 0});
    UiRect& child = element("Child", panel.object(), {1, 1}, {1, 1}, {100, 100}, {0, 0}, {1, 1});
    // Combined with the canvas scale this gives 0.5 * 0.5 = 0.25 pixels per unit, so the 400-unit
    // panel becomes 100 pixels wide and the 100-unit child 25.
    panel.object().transform().setLocalScale({0.5f, 0.5f, 1});
    ui.layout(kScreen);
    // The pivot is the panel's bottom-left corner at the screen centre: it stays put.
    EXPECT_TRUE(sameRect(panel.screenRect(), {{270, 480}, {370, 580}}));
    EXPECT_TRUE(sameRect(child.screenRect(), {{345, 555}, {370, 580}}));
    EXPECT_EQ(child.screenScale(), glm::vec2(0.25f)) << "pixels per reference unit, for sizing text";

    // The child's scale becomes 0.25 * 2 = 0.5, so it grows to 50 pixels. Its pivot is its
    // top-right corner, which stays at (370, 580) while the box extends left and down.
    child.object().transform().setLocalScale({2, 2, 1});
    ui.layout(kScreen);
    EXPECT_TRUE(sameRect(child.screenRect(), {{320, 530}, {370, 580}})) << "scales multiply down the hierarchy";
}

TEST_F(UiLayoutTest, DrawOrderFollowsSortOrderThenCreationThenDepthFirst) {
    // Created out of sorting order on purpose, so creation order alone cannot give the expected
    // list. MiddleA and MiddleB share a sort order to exercise the tie.
    SceneObject& top = canvas("Top", 10);
    SceneObject& back = canvas("Back", -1);
    SceneObject& middleA = canvas("MiddleA", 3);
    SceneObject& middleB = canvas("MiddleB", 3);
    SceneObject& panel = fill("Panel", back).object();
    fill("PanelChild", panel);
    fill("Sibling", back);
    // An object without a UiRect is a container that fills its parent.
    SceneObject& group = scene().createObject("Group", &top);
    fill("InGroup", group);
    fill("InA", middleA);
    fill("InB", middleB);

    ui.layout(kScreen);
    // The canvas objects and the plain Group are entries too, each ahead of its children, and
    // PanelChild comes before Sibling because a subtree is finished first.
    EXPECT_EQ(drawOrder(ui), (std::vector<std::string>{"Back", "Panel", "PanelChild", "Sibling", "MiddleA", "InA", "MiddleB",
                                                       "InB", "Top", "Group", "InGroup"}));
    EXPECT_TRUE(sameRect(ui.drawList().back().rect, {{0, 0}, {540, 960}})) << "InGroup fills the screen through its container";
}

TEST_F(UiLayoutTest, InactiveObjectsAndDisabledCanvasesAreLeftOut) {
    SceneObject& shown = canvas("Shown");
    SceneObject& hidden = canvas("DisabledCanvas");
    hidden.get<Canvas>()->setEnabled(false);
    fill("UnderDisabled", hidden);
    // A plain object without a canvas, so the canvas below it still counts as a top-level one. The
    // holder itself never appears in the draw list, even when active.
    SceneObject& holder = scene().createObject("InactiveHolder");
    SceneObject& under = canvas("UnderInactive", 0, &holder);
    fill("UnderInactiveChild", under);
    holder.setActive(false);
    // Shown keeps one inactive and one active child, so leaving out Off must take its subtree
    // along without ending the walk over its siblings.
    UiRect& off = fill("Off", shown);
    fill("OffChild", off.object());
    off.object().setActive(false);
    fill("On", shown);

    ui.layout(kScreen);
    EXPECT_EQ(drawOrder(ui), (std::vector<std::string>{"Shown", "On"}));

    holder.setActive(true);
    hidden.get<Canvas>()->setEnabled(true);
    off.object().setActive(true);
    ui.layout(kScreen);
    // All three canvases have sort order 0, so they come in creation order; being switched back on
    // later does not move a canvas to the end.
    EXPECT_EQ(drawOrder(ui), (std::vector<std::string>{"Shown", "Off", "OffChild", "On", "DisabledCanvas", "UnderDisabled",
                                                       "UnderInactive", "UnderInactiveChild"}));
}

TEST_F(UiLayoutTest, ACanvasInsideAnotherIsOneOfItsElements) {
    SceneObject& outer = canvas("Outer", 0);
    canvas("Later", 1);
    // Order 99 would place Inner after Later, which has order 1, if nested canvases were sorted
    // along with the top-level ones.
    SceneObject& inner = canvas("Inner", 99, &box("Slot", outer, {540, 960}, {200, 200}).object());
    // The canvas() helper adds no UiRect, so one is added here to stretch Inner over its slot and
    // give the test a rectangle to read.
    UiRect& innerRect = inner.add<UiRect>();
    innerRect.anchorMin = {0, 0};
    innerRect.anchorMax = {1, 1};
    innerRect.sizeDelta = {0, 0};
    ui.layout(kScreen);
    EXPECT_EQ(drawOrder(ui), (std::vector<std::string>{"Outer", "Slot", "Inner", "Later"}))
        << "its own sort order does not lift it out of its parent canvas";
    // Slot covers 440 to 640 by 860 to 1060 units; half of that is the expected rectangle, so the
    // canvas scale is not applied a second time for the nested canvas.
    EXPECT_TRUE(sameRect(innerRect.screenRect(), {{220, 430}, {320, 530}}));
}

} // namespace
} // namespace ui_test
