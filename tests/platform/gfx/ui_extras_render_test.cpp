// The UI renderer's images checked in the drawn frame: corner radii, PNG sprites from the assets
// folder (and what a missing one draws), and a slider's fill.
#include "platform/gfx/render_fixture.h"

#include "platform/core/asset_database.h"
#include "platform/core/scene_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace render_test {
namespace {

using namespace platform::ui;

// Each test builds its own small UI, renders it with frame() and compares single pixels of the
// result. Screen rects are read after that call, and screen y grows upwards, so r.min is the
// bottom left corner.
class UiExtras : public RenderTest {
protected:
    // The base SetUp runs first, because the camera and the canvas are put into the scene it
    // provides. The image() helper later finds the canvas by its name.
    void SetUp() override {
        RenderTest::SetUp();
        camera({0, 0, -10});
        scene().createObject("Canvas").add<Canvas>();
    }
    // A 400 x 400 reference-unit image in the middle of the canvas.
    std::pair<UiRect*, Image*> image(const char* name, Color color, glm::vec2 position = {0, 0}) {
        // The canvas must be the parent and must still be called "Canvas", since it is looked up
        // by that name and dereferenced unchecked.
        SceneObject& o = scene().createObject(name, scene().find("Canvas").get());
        auto& rect = o.add<UiRect>();
        rect.sizeDelta = {400, 400};
        rect.anchoredPosition = position;
        auto& img = o.add<Image>();
        img.color = color;
        return {&rect, &img};
    }
    // The scene's bare backdrop reads 26 in each of red, green and blue. Up to 3 either way is
    // accepted, so 23 to 29 passes; alpha is ignored.
    static bool background(glm::ivec4 p) { return std::abs(p.r - 26) < 4 && std::abs(p.g - 26) < 4 && std::abs(p.b - 26) < 4; }
};

// The two images sit 250 units above and below the middle and are 400 high, so 100 units of
// backdrop keep them apart.
TEST_F(UiExtras, ACornerRadiusRoundsASquareImageAndTheDefaultKeepsItsCorners) {
    auto [roundRect, round] = image("Round", {0, 1, 0, 1}, {0, 250});
    round->cornerRadius = 60; // 30 screen pixels at half the reference size
    auto [plainRect, plain] = image("Plain", {0, 1, 0, 1}, {0, -250});
    const auto frameImage = frame();
    const ScreenRect& r = roundRect->screenRect();
    // The corner's circle is centred 30 pixels in from both edges. The point (2, 2) is about 39.6
    // pixels from that centre, more than the radius of 30, so it lies outside the shape.
    EXPECT_TRUE(background(pixel(frameImage, r.min + glm::vec2(2, 2)))) << "the rounded corner leaves the scene showing";
    EXPECT_TRUE(background(pixel(frameImage, r.max - glm::vec2(2, 2))));
    // At 30 pixels along, the curve has just met the bottom edge, so 2 pixels up is inside.
    EXPECT_GT(pixel(frameImage, r.min + glm::vec2(30, 2)).g, 200) << "the straight edge past the corner is filled";
    EXPECT_GT(pixel(frameImage, r.center()).g, 200);
    EXPECT_GT(pixel(frameImage, plainRect->screenRect().min + glm::vec2(2, 2)).g, 200) << "no radius: square corners";
}

TEST_F(UiExtras, APngSpriteIsDrawnTintedInsideItsRectTheRightWayUp) {
    // Yellow over the top half, cyan below; its top-left quarter transparent.
    writeTestPng("sprites/badge.png", {16, 16}, [](int x, int y) {
        if (x < 8 && y < 8) return glm::u8vec4(0, 0, 0, 0);
        return y < 8 ? glm::u8vec4(255, 255, 0, 255) : glm::u8vec4(0, 255, 255, 255);
    });
    auto [rect, img] = image("Badge", {1, 1, 1, 1});
    // The PNG has to be on disk before this lookup, which names it without folder or extension.
    img->sprite = AssetRef<Sprite>(engine.assets().sprite("badge"), "badge");
    const auto shot = frame();
    const ScreenRect& r = rect->screenRect();
    // A quarter of the rect lands in the middle of each quadrant: the top right sample falls near
    // texel (12, 4), well away from the colour borders.
    const glm::vec2 quarter = (r.max - r.min) * 0.25f;
    const glm::ivec4 topRight = pixel(shot, {r.max.x - quarter.x, r.max.y - quarter.y});
    const glm::ivec4 bottom = pixel(shot, {r.center().x, r.min.y + quarter.y});
    EXPECT_TRUE(topRight.r > 200 && topRight.g > 200 && topRight.b < 60) << "the image's top at the top";
    EXPECT_TRUE(bottom.r < 60 && bottom.g > 200 && bottom.b > 200);
    EXPECT_TRUE(background(pixel(shot, {r.min.x + quarter.x, r.max.y - quarter.y}))) << "the sprite's alpha is kept";
    EXPECT_TRUE(background(pixel(shot, r.max + glm::vec2(4, 4)))) << "nothing outside its rect";

    img->color = {1, 0, 0, 1}; // the tint multiplies the sprite
    // Yellow times red leaves 255, 0, 0, so green is the channel that shows whether the tint was
    // applied.
    const glm::ivec4 tinted = pixel(frame(), {r.max.x - quarter.x, r.max.y - quarter.y});
    EXPECT_GT(tinted.r, 200);
    EXPECT_LT(tinted.g, 40);
}

TEST_F(UiExtras, AMissingSpriteIsNamedOnceAndDrawsTheRoundedShapeInItsColour) {
    auto [rect, img] = image("Lost", {0, 0, 1, 1});
    img->sprite = AssetRef<Sprite>(engine.assets().sprite("no_such_sprite"), "no_such_sprite");
    // Two frames are drawn so that a message repeated on each frame would be counted twice below.
    frame();
    const auto shot = frame();
    const ScreenRect& r = rect->screenRect();
    EXPECT_GT(pixel(shot, r.center()).b, 200);
    EXPECT_TRUE(background(pixel(shot, r.min + glm::vec2(1, 1)))) << "rounded, as before sprites were files";
    int said = 0;
    for (const auto& line : engine.log().lines())
        if (line.text.find("sprite \"no_such_sprite\" cannot be loaded") != std::string::npos &&
            line.text.find("no_such_sprite.png") != std::string::npos)
            ++said;
    EXPECT_EQ(said, 1);
}

// The bar is grey and the fill orange, so a pixel's colour tells how far the fill reaches. The
// samples sit at fractions of the bar's width, clear of the fill's edge.
TEST_F(UiExtras, ASliderIsDrawnWithItsFillAsFarAsItsValue) {
    SceneObject& bar = scene().createObject("Bar", scene().find("Canvas").get());
    auto& barRect = bar.add<UiRect>();
    barRect.sizeDelta = {800, 100};
    bar.add<Image>().color = {0.3f, 0.3f, 0.3f, 1};
    // The fill is given no size here; the slider sets its extent through fillRect.
    SceneObject& fill = scene().createObject("Fill", &bar);
    auto& fillRect = fill.add<UiRect>();
    fill.add<Image>().color = {1, 0.5f, 0, 1};
    auto& slider = bar.add<Slider>();
    slider.fillRect = Ref<UiRect>(&fillRect);
    slider.setValue(0.25f);
    auto shot = frame();
    const ScreenRect& r = barRect.screenRect();
    const float y = r.center().y, w = r.max.x - r.min.x;
    // Full red with half green reads about 255, 128, 0. The bar's grey is about 77 in each channel
    // and fails the red test.
    auto orange = [](glm::ivec4 p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 40; };
    EXPECT_TRUE(orange(pixel(shot, {r.min.x + w * 0.1f, y})));
    EXPECT_FALSE(orange(pixel(shot, {r.min.x + w * 0.4f, y}))) << "past the value: the bar itself";
    // A second value on the same slider shows that the fill is laid out again after a change, not
    // just once.
    slider.setValue(0.75f);
    shot = frame();
    EXPECT_TRUE(orange(pixel(shot, {r.min.x + w * 0.6f, y})));
    EXPECT_FALSE(orange(pixel(shot, {r.min.x + w * 0.9f, y})));
}

} // namespace
} // namespace render_test
