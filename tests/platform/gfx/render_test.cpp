// The drawn frame checked for what must be in it: objects where the camera puts them, in their
// material's colour, the camera's shake added at render time, and the UI over the scene where the
// layout puts it.
#include "platform/gfx/render_fixture.h"

#include "platform/core/scene_object.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace render_test {
namespace {

using platform::scene::Camera;
using platform::scene::MeshRenderer;

// The dominant channel: 0 red, 1 green, 2 blue; -1 for a grey.
int dominant(glm::ivec4 p) {
    // A spread below 40 between the strongest and the weakest channel counts as grey, so the
    // background of about (26, 26, 26) gives -1. Equal maxima go to the earlier channel: (255, 0,
    // 255) gives 0, not 2.
    const int m = std::max({p.r, p.g, p.b});
    if (m - std::min({p.r, p.g, p.b}) < 40) return -1;
    return p.r == m ? 0 : p.g == m ? 1 : 2;
}

// Tests place objects with camera() and cube(), call frame(), then read the pixels that onScreen()
// names. The image is a copy, so a later change to the scene needs another frame() to show.
class SceneDrawing : public RenderTest {
protected:
    MeshRenderer& cube(const char* name, glm::vec3 position, Color color, const char* mesh = "box") {
        SceneObject& o = scene().createObject(name);
        o.transform().setLocalPosition(position);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.setColor(color);
        return r;
    }
    // Projects with the same kScreen that frame() renders at, and the result counts from the
    // bottom left as pixel() does, so it can be passed on unchanged. The object must carry a
    // Camera, because the pointer from get() is used without a check.
    glm::vec2 onScreen(const SceneObject& cameraObject, glm::vec3 world) {
        return glm::vec2(cameraObject.get<Camera>()->worldToScreen(world, kScreen));
    }
};

TEST_F(SceneDrawing, ObjectsShowInTheirColoursWhereTheCameraPutsThem) {
    SceneObject& cam = camera({0, 0, -10});
    cube("Right", {3, 0, 0}, {1, 0, 0, 1});
    cube("Left", {-3, 0, 0}, {0, 0, 1, 1});
    const auto image = frame();

    const glm::vec2 right = onScreen(cam, {3, 0, 0});
    const glm::vec2 left = onScreen(cam, {-3, 0, 0});
    EXPECT_GT(right.x, kScreen.x / 2.0f) << "+x lies right of centre";
    EXPECT_LT(left.x, kScreen.x / 2.0f);
    EXPECT_EQ(dominant(pixel(image, right)), 0) << "the red box is drawn at its screen position";
    EXPECT_EQ(dominant(pixel(image, left)), 2) << "the blue box is drawn at its screen position";
    // Nothing is placed between the boxes at x = -3 and 3, so the centre shows the background: 0.1
    // x 255 = 25.5, about 26, with a tolerance of 2.
    const glm::ivec4 bg = pixel(image, {kScreen.x / 2.0f, kScreen.y / 2.0f});
    EXPECT_NEAR(bg.r, 26, 2) << "the camera's background where nothing is drawn";
    EXPECT_NEAR(bg.b, 26, 2);
}

TEST_F(SceneDrawing, EveryMeshOfTheLibraryIsDrawnAtItsPlace) {
    SceneObject& cam = camera({0, 0, -12});
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "bottle", "bottle_liquid"};
    // Two rows of three: the portrait view is narrow.
    auto place = [](int i) { return glm::vec3(-2.5f + 2.5f * (i % 3), i < 3 ? 2.5f : -0.5f, 0); };
    for (int i = 0; i < 6; ++i) {
        MeshRenderer& r = cube(meshes[i], place(i), {0, 1, 0, 1}, meshes[i]);
        if (std::string(meshes[i]).starts_with("bottle")) r.transform().setLocalScale(glm::vec3(6.0f));
    }
    MeshRenderer& plane = cube("plane", {0, -4, 0}, {0, 1, 0, 1}, "plane");
    // The plane's face points up, and -90 degrees would turn it straight at the camera; -60 leaves
    // it tilted but well in view.
    plane.transform().setLocalEulerAngles({-60, 0, 0});
    const auto image = frame();
    for (int i = 0; i < 6; ++i) {
        // The bottle meshes are sampled above their origin. With the liquid spanning -0.025 to
        // 0.08 in the bottle's units, a scale of six makes it -0.15 to 0.48, and 0.2 falls inside.
        const float y = std::string(meshes[i]) == "bottle" ? 0.4f : std::string(meshes[i]) == "bottle_liquid" ? 0.2f : 0.0f;
        EXPECT_EQ(dominant(pixel(image, onScreen(cam, place(i) + glm::vec3(0, y, 0)))), 1) << meshes[i];
    }
    EXPECT_EQ(dominant(pixel(image, onScreen(cam, {0, -4, 0}))), 1) << "plane";
}

TEST_F(SceneDrawing, AnInstanceColourTintsOnlyItsOwnRenderer) {
    SceneObject& cam = camera({0, 0, -10});
    auto shared = std::make_shared<Material>();
    shared->baseColor = {0, 0, 1, 1};
    MeshRenderer& a = cube("A", {-2, 0, 0}, {1, 1, 1, 1});
    MeshRenderer& b = cube("B", {2, 0, 0}, {1, 1, 1, 1});
    // cube() has already given both renderers a white colour; the shared material assigned after
    // it takes over, as A's blue shows.
    a.setSharedMaterial(AssetRef<Material>(shared, "Blue"));
    b.setSharedMaterial(AssetRef<Material>(shared, "Blue"));
    // This has to follow setSharedMaterial(), and it must act on a copy: writing to the shared
    // material would turn A red too.
    b.setColor({1, 0, 0, 1});
    const auto image = frame();
    EXPECT_EQ(dominant(pixel(image, onScreen(cam, {-2, 0, 0}))), 2) << "the shared material's colour";
    EXPECT_EQ(dominant(pixel(image, onScreen(cam, {2, 0, 0}))), 0) << "the instance copy's colour";
}

TEST_F(SceneDrawing, HiddenRenderersAndInactiveObjectsDrawNothing) {
    camera({0, 0, -10});
    // Both boxes cover the centre pixel in different colours, so a failure tells which switch was
    // ignored: 0 points to the visible flag, 1 to the inactive object.
    cube("Hidden", {0, 0, 0}, {1, 0, 0, 1}).visible = false;
    cube("Off", {0, 0, 0}, {0, 1, 0, 1}).object().setActive(false);
    EXPECT_EQ(dominant(pixel(frame(), {kScreen.x / 2.0f, kScreen.y / 2.0f})), -1);
}

TEST_F(SceneDrawing, TheCameraNoiseShakesTheViewWithoutMovingTheCamera) {
    SceneObject& cam = camera({0, 0, -10});
    auto& noise = cam.add<platform::scene::CameraNoise>();
    // Zero amplitudes give a still reference picture first; without it, a target that was off
    // centre from the start would pass as moved.
    noise.positionAmplitude = {0, 0, 0};
    noise.rotationAmplitude = {0, 0, 0};
    cube("Target", {0, 0, 0}, {1, 0, 0, 1}).transform().setLocalScale({0.4f, 0.4f, 0.4f});
    ASSERT_EQ(dominant(pixel(frame(), kScreen / 2)), 0) << "still: the target sits in the middle";

    // A steady sideways offset of two units: the target leaves the middle of the picture.
    noise.positionAmplitude = {2, 0, 0};
    bool moved = false;
    // The offset varies with time and can be near zero at a given moment. A frame is drawn only
    // while the offset is over one unit, well beyond the target's half width of 0.2, and the loop
    // gives up after 600 frames.
    for (int i = 0; i < 600 && !moved; ++i) {
        engine.runFixedFrame(60.0);
        if (std::abs(noise.positionOffset(engine.time().now()).x) > 1.0f) moved = dominant(pixel(frame(), kScreen / 2)) != 0;
    }
    EXPECT_TRUE(moved) << "the shake moves what the camera sees";
    EXPECT_EQ(cam.transform().position(), glm::vec3(0, 0, -10)) << "the transform itself never moves";
}

TEST_F(SceneDrawing, TheStripesTextureScrollsWithTheMainTextureOffset) {
    SceneObject& cam = camera({0, 0, -10});
    MeshRenderer& belt = cube("Belt", {0, 0, 0}, {1, 1, 1, 1}, "plane");
    belt.transform().setLocalScale({4, 1, 4});
    belt.transform().setLocalEulerAngles({-90, 0, 0}); // faces the camera, texture v up
    belt.material().texture = "stripes";
    belt.material().shader = "Unlit";
    // At scale 4 the plane covers y -2 to 2, so v = (y + 2) / 4. The two points are half a texture
    // apart, one in the light stripe and one in the darker.
    const glm::vec2 low = onScreen(cam, {0, -1, 0});  // v = 0.25
    const glm::vec2 high = onScreen(cam, {0, 1, 0});  // v = 0.75
    auto image = frame();
    const int lowBefore = pixel(image, low).r, highBefore = pixel(image, high).r;
    EXPECT_GT(lowBefore, highBefore + 30) << "a light stripe below a darker one";
    // Shifting v by -0.5 takes 0.75 to 0.25, and 0.25 to -0.25, which wraps to 0.75, so the two
    // points trade colours.
    belt.setTextureOffset({0, -0.5f});
    image = frame();
    EXPECT_EQ(pixel(image, low).r, highBefore) << "half a period on, the stripes have swapped";
    EXPECT_EQ(pixel(image, high).r, lowBefore);
}

TEST_F(SceneDrawing, ABlobShadowDarkensTheGroundUnderItsObjectAndFadesWithHeight) {
    SceneObject& cam = camera({0, 6, -8}, {35, 0, 0});
    // One unit thick and centred at y = -0.5, the box has its top face at y = 0, where both
    // sampled points lie.
    MeshRenderer& ground = cube("Ground", {0, -0.5f, 0}, {1, 1, 1, 1});
    ground.transform().setLocalScale({20, 1, 20});
    SceneObject& ball = scene().createObject("Ball");
    ball.transform().setLocalPosition({0, 0.5f, 0});
    ball.transform().setLocalScale(glm::vec3(0.2f)); // small: the shadow reaches past it
    ball.add<MeshRenderer>().mesh = "sphere";
    auto& shadow = ball.add<platform::scene::BlobShadow>();
    shadow.radius = 1.0f;
    shadow.opacity = 0.5f;
    const glm::vec2 beside = onScreen(cam, {0.5f, 0, 0}); // on the ground, inside the shadow's radius
    const glm::vec2 far = onScreen(cam, {3, 0, 0});
    const auto image = frame();
    EXPECT_LT(pixel(image, beside).r, pixel(image, far).r - 40) << "the ground is darker under the object";

    // Adding the shadow's own fadeHeight keeps the check independent of its default. Both points
    // lie on one flat white face, so without the shadow their reds must match exactly; they need
    // no new projection because the camera has not moved.
    ball.transform().setLocalPosition({0, 0.5f + shadow.fadeHeight, 0});
    const auto raised = frame();
    EXPECT_EQ(pixel(raised, beside).r, pixel(raised, far).r) << "at the fade height the shadow is gone";
}

TEST_F(SceneDrawing, AnUnknownMainTextureIsReportedOnceAndDrawnInTheMaterialsColour) {
    SceneObject& cam = camera({0, 0, -10});
    MeshRenderer& r = cube("Odd", {0, 0, 0}, {1, 0, 0, 1});
    r.material().texture = "no_such_texture";
    frame();
    const auto image = frame();
    EXPECT_EQ(dominant(pixel(image, onScreen(cam, {0, 0, 0}))), 0);
    int said = 0;
    for (const auto& line : engine.log().lines())
        if (line.text.find("main texture \"no_such_texture\" cannot be loaded") != std::string::npos &&
            line.text.find("no_such_texture.png") != std::string::npos)
            ++said;
    EXPECT_EQ(said, 1) << "the missing file is named once";
}

class UiDrawing : public RenderTest {};

TEST_F(UiDrawing, ImagesAndLabelsAreDrawnWhereTheLayoutPutsThemOverTheScene) {
    using namespace platform::ui;
    camera({0, 0, -10});
    SceneObject& cube = scene().createObject("Cube");
    cube.transform().setLocalScale({20, 20, 1});
    cube.add<platform::scene::MeshRenderer>().setColor({0, 0, 1, 1});

    SceneObject& canvas = scene().createObject("Canvas");
    canvas.add<Canvas>();
    // A green panel pinned to the bottom-left corner: 400 x 200 reference units from (100, 100).
    SceneObject& panel = scene().createObject("Panel", &canvas);
    auto& rect = panel.add<UiRect>();
    // Equal anchors make the parent's corner a fixed point, so sizeDelta is the whole size, and
    // the zero pivot puts the panel's own bottom-left corner at anchoredPosition.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {100, 100};
    rect.sizeDelta = {400, 200};
    panel.add<Image>().color = {0, 1, 0, 1};
    // A white label across the top.
    SceneObject& title = scene().createObject("Title", &canvas);
    auto& titleRect = title.add<UiRect>();
    // Anchor and pivot at the top centre hang the label from the screen's upper edge: 1000 x 200
    // units at half scale cover x 20 to 520 and y 860 to 960.
    titleRect.anchorMin = titleRect.anchorMax = {0.5f, 1.0f};
    titleRect.pivot = {0.5f, 1.0f};
    titleRect.sizeDelta = {1000, 200};
    auto& label = title.add<TextLabel>();
    label.text = "LEVEL 1";
    label.fontSize = 120;
    label.color = {1, 1, 1, 1};

    const auto image = frame();
    const ScreenRect& r = rect.screenRect();
    // At half scale 400 x 200 units become 200 x 100 pixels, so max is (250, 150).
    EXPECT_EQ(r.min, glm::vec2(50, 50)) << "half the reference size on a 540 x 960 screen";
    EXPECT_EQ(dominant(pixel(image, r.center())), 1) << "the panel over the blue scene";
    EXPECT_EQ(dominant(pixel(image, r.min + glm::vec2(3, 3))), 1) << "a square image fills its corners";
    EXPECT_EQ(dominant(pixel(image, r.max + glm::vec2(4, 4))), 2) << "the scene beyond the panel";
    EXPECT_EQ(dominant(pixel(image, r.min - glm::vec2(4, 4))), 2);

    // The label: white glyph pixels inside its rect, none outside it.
    const ScreenRect& t = titleRect.screenRect();
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x) {
            const glm::ivec4 p = pixel(image, {x + 0.5f, y + 0.5f});
            // Asking for over 200 in all three channels leaves out the blue cube, the green panel
            // and dim glyph edges.
            if (p.r > 200 && p.g > 200 && p.b > 200) (t.contains({x + 0.5f, y + 0.5f}) ? white : whiteOutside)++;
        }
    EXPECT_GT(white, 500) << "the label's glyphs are drawn";
    EXPECT_EQ(whiteOutside, 0);
}

TEST_F(UiDrawing, ACircleLeavesItsCornersAndLaterCanvasesDrawOnTop) {
    using namespace platform::ui;
    camera({0, 0, -10});
    auto box = [&](const char* name, int order, Color color, const char* shape) -> UiRect& {
        SceneObject& c = scene().createObject(std::string(name) + "Canvas");
        c.add<Canvas>().sortOrder = order;
        SceneObject& o = scene().createObject(name, &c);
        auto& rect = o.add<UiRect>();
        rect.sizeDelta = {400, 400};
        auto& img = o.add<Image>();
        img.color = color;
        img.shape = shape;
        return rect;
    };
    // Created first but with the higher order, so drawing in order of creation would put the green
    // square on top and fail the test.
    UiRect& top = box("Top", 5, {1, 0, 0, 1}, "circle");
    box("Below", 1, {0, 1, 0, 1}, "square");
    const auto image = frame();
    const ScreenRect& r = top.screenRect();
    EXPECT_EQ(dominant(pixel(image, r.center())), 0) << "the higher sort order draws over the lower";
    // At 200 pixels across, the circle's radius is 100, and a point 4 pixels in from the corner
    // lies about 136 from the centre, so the green square shows there.
    EXPECT_EQ(dominant(pixel(image, r.min + glm::vec2(4, 4))), 1) << "the circle leaves the square's corner showing";
}

} // namespace
} // namespace render_test
