// The scene renderer's extras checked in the drawn frame: PNG main textures from the assets
// folder, back faces culled on closed meshes, the bottle's liquid as high as its fill, a pose an
// animator flag switches on, and confetti while its emitter's object is active.
#include "platform/gfx/render_fixture.h"

#include <fstream>

#include "platform/core/scene_object.h"
#include "platform/scene/animator.h"
#include "platform/scene/animator_pose.h"
#include "platform/scene/camera.h"
#include "platform/scene/liquid_level.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/particle_emitter.h"

namespace render_test {
namespace {

using platform::scene::Camera;
using platform::scene::MeshRenderer;

class SceneExtras : public RenderTest {
protected:
    // The Unlit shader keeps a part's colour at full strength whichever way it faces, so tests can
    // ask for over 200 in one channel and under 40 or 60 in another. With a parent, the position
    // is local to it.
    MeshRenderer& part(const char* name, glm::vec3 position, Color color, const char* mesh = "box",
                       SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.transform().setLocalPosition(position);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.setColor(color);
        r.material().shader = "Unlit";
        return r;
    }
    glm::vec2 onScreen(const SceneObject& cam, glm::vec3 world) {
        return glm::vec2(cam.get<Camera>()->worldToScreen(world, kScreen));
    }
    // Counts log lines whatever their level, so 0 means that no line mentions the texts, and 1
    // that later frames did not repeat the report.
    int warningsWith(std::string_view a, std::string_view b = "") {
        int n = 0;
        for (const auto& line : engine.log().lines())
            if (line.text.find(a) != std::string::npos && line.text.find(b) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SceneExtras, APngMainTextureFromTheAssetsFolderIsDrawnTheRightWayUp) {
    // Red over the top half, blue over the bottom half.
    writeTestPng("textures/halves.png", {8, 8}, [](int, int y) { return y < 4 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255); });
    SceneObject& cam = camera({0, 0, -10});
    MeshRenderer& card = part("Card", {0, 0, 0}, {1, 1, 1, 1}, "plane");
    // The card covers y -2 to 2, so the points at 1 and -1 fall in the middle of the two coloured
    // halves, away from the boundary where filtering could mix them.
    card.transform().setLocalScale({4, 1, 4});
    card.transform().setLocalEulerAngles({-90, 0, 0}); // faces the camera, texture v up
    card.material().texture = "halves";
    const auto image = frame();
    const glm::ivec4 top = pixel(image, onScreen(cam, {0, 1, 0}));
    const glm::ivec4 bottom = pixel(image, onScreen(cam, {0, -1, 0}));
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 40) << "the image's top row at the top";
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 40);
    EXPECT_EQ(warningsWith("halves"), 0);
}

TEST_F(SceneExtras, MissingBrokenAndEscapingTextureFilesAreNamedOnceAndDrawnInTheMaterialsColour) {
    std::ofstream(assetsDir() / "textures" / "broken.png") << "not a png at all";
    SceneObject& cam = camera({0, 0, -10});
    // The third name points at a file that exists, since assetsDir() writes project.json beside
    // the textures folder; the refusal therefore concerns the name and not a missing file.
    const char* names[] = {"gone", "broken", "../project.json"};
    for (int i = 0; i < 3; ++i) {
        MeshRenderer& r = part(names[i], {-2.5f + 2.5f * i, 0, 0}, {0, 1, 0, 1});
        r.material().texture = names[i];
    }
    // This picture is dropped; drawing twice shows that a bad name is logged once and not once per
    // frame.
    frame();
    const auto image = frame();
    for (int i = 0; i < 3; ++i) {
        const glm::ivec4 p = pixel(image, onScreen(cam, {-2.5f + 2.5f * i, 0, 0}));
        EXPECT_GT(p.g, 200) << names[i] << ": drawn untextured in the material's green";
        EXPECT_LT(p.r, 40) << names[i];
    }
    EXPECT_EQ(warningsWith("\"gone\" cannot be loaded", "gone.png"), 1);
    EXPECT_EQ(warningsWith("\"broken\" cannot be loaded", "broken.png"), 1);
    EXPECT_EQ(warningsWith("\"../project.json\" is not a file name under textures/"), 1);
}

TEST_F(SceneExtras, ClosedMeshesShowNoInsideAndMirroredOnesStillShowTheirOutside) {
    SceneObject& cam = camera({0, 0, -10});
    // The camera inside a big box: only its back faces are in view, so only the background shows.
    MeshRenderer& room = part("Room", {0, 0, -10}, {1, 0, 0, 1});
    // At scale 6 the walls stand three units round the camera. Were they drawn, they would cover
    // the whole view in red, the green box beyond them included.
    room.transform().setLocalScale(glm::vec3(6.0f));
    // A box mirrored in x still shows its faces towards the camera.
    MeshRenderer& mirrored = part("Mirrored", {0, 0, 0}, {0, 1, 0, 1});
    // One negative factor reverses the winding of the triangles on screen, by which culling tells
    // front from back, so the renderer has to allow for mirrored objects.
    mirrored.transform().setLocalScale({-2, 2, 2});
    const auto image = frame();
    EXPECT_GT(pixel(image, onScreen(cam, {0, 0, 0})).g, 200) << "the mirrored box is drawn";
    const glm::ivec4 corner = pixel(image, {5, 5});
    EXPECT_NEAR(corner.r, 26, 2) << "no inside face of the box round the camera";
    EXPECT_NEAR(corner.g, 26, 2);
}

TEST_F(SceneExtras, TheLiquidRisesInsideTheBottleWithItsFill) {
    SceneObject& cam = camera({0, 0.5f, -6});
    SceneObject& bottle = scene().createObject("Bottle");
    bottle.transform().setLocalScale(glm::vec3(10.0f));
    // The fill object as the bottle's game code keeps it: its y scale is the fill.
    SceneObject& fill = scene().createObject("PerfumeObject", &bottle);
    fill.transform().setLocalPosition({0, 0.0f, 0});
    fill.transform().setLocalScale({0.23f, 0.05f, 0.2f});
    // As a child of the fill object, the liquid inherits its scale and the bottle's; LiquidLevel
    // has to undo the fill's part of that and turn its y scale into a height.
    MeshRenderer& liquid = part("Liquid", {0, 0, 0}, {1, 0, 1, 1}, "bottle_liquid", &fill);
    auto& level = liquid.object().add<platform::scene::LiquidLevel>();
    // In the bottle's units the liquid spans y -0.025 (empty) .. 0.08 (full); x10 here.
    const glm::vec2 low = onScreen(cam, {0, -0.15f, 0}), high = onScreen(cam, {0, 0.7f, 0});
    // With the fill's x scale of 0.23 applied, the radius would shrink to about 0.28 and this
    // point would miss the liquid.
    const glm::vec2 wide = onScreen(cam, {1.1f, 0.2f, 0}); // inside the full radius of 1.2
    auto magenta = [](glm::ivec4 p) { return p.r > 200 && p.b > 200 && p.g < 60; };

    auto image = frame();
    EXPECT_FALSE(magenta(pixel(image, low))) << "an empty bottle shows no liquid";
    EXPECT_FALSE(magenta(pixel(image, high)));

    fill.transform().setLocalScale({0.23f, 0.37f, 0.2f}); // full, as the fill animation leaves it
    EXPECT_FLOAT_EQ(level.fill(), 1.0f);
    image = frame();
    EXPECT_TRUE(magenta(pixel(image, low)));
    EXPECT_TRUE(magenta(pixel(image, high))) << "a full bottle's liquid reaches its shoulder";
    EXPECT_TRUE(magenta(pixel(image, wide))) << "the fill object's x and z scale do not shrink the liquid";
    EXPECT_FALSE(magenta(pixel(image, onScreen(cam, {0, 0.95f, 0})))) << "nor does its y scale lift it out of the bottle";

    // With 0.05 as empty and 0.37 as full, 0.21 gives (0.21 - 0.05) / 0.32 = 0.5. The surface then
    // stands at -0.25 + 0.5 x 1.05 = 0.275, between low and high.
    fill.transform().setLocalScale({0.23f, 0.21f, 0.2f}); // half full
    image = frame();
    EXPECT_TRUE(magenta(pixel(image, low)));
    EXPECT_FALSE(magenta(pixel(image, high)));
}

TEST_F(SceneExtras, TheStolenFlagTurnsTheThiefHandsFingerIntoItsClosedPose) {
    SceneObject& cam = camera({0, 0, -10});
    SceneObject& hand = scene().createObject("Hand");
    auto& animator = hand.add<platform::scene::Animator>();
    animator.parameters.push_back({"isStolen", false, false});
    MeshRenderer& finger = part("Finger", {0, 2, 0}, {1, 1, 0, 1}, "box", &hand);
    finger.transform().setLocalScale({0.6f, 3.0f, 0.6f});
    // The pose is given no flag name here, so it follows isStolen by default; the animator on the
    // parent object supplies the value.
    auto& pose = finger.object().add<platform::scene::AnimatorPose>();
    pose.rotation = {0, 0, 90}; // folds the finger flat
    pose.blendTime = 0;         // at once: the frames here are drawn, not run
    pose.offset = {0, -1.5f, 0};
    // Open, the finger is centred at y 2 and reaches from 0.5 to 3.5, so the tip point hits it.
    // Closed, the offset lowers the centre to 0.5 and the turn lays it along x from -1.5 to 1.5,
    // which takes in the side point instead.
    const glm::vec2 tip = onScreen(cam, {0, 3.2f, 0}), side = onScreen(cam, {1.2f, 0.5f, 0});
    auto yellow = [](glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b < 60; };

    auto image = frame();
    EXPECT_TRUE(yellow(pixel(image, tip))) << "open: the finger points up";
    EXPECT_FALSE(yellow(pixel(image, side)));
    animator.setBool("isStolen", true);
    image = frame();
    EXPECT_FALSE(yellow(pixel(image, tip))) << "closed round the bottle";
    EXPECT_TRUE(yellow(pixel(image, side)));
    EXPECT_EQ(finger.transform().localPosition(), glm::vec3(0, 2, 0)) << "the transform keeps the game's pose";
}

TEST_F(SceneExtras, ConfettiShowsWhileItsObjectIsActiveAndNotAfter) {
    camera({0, 0, -10});
    SceneObject& confetti = scene().createObject("Confetti1");
    confetti.transform().setLocalPosition({0, -1, 0});
    auto& emitter = confetti.add<platform::scene::ParticleEmitter>();
    // A single colour lets magentaPixels() count the cards; the background's 26 fails its bound of
    // 120.
    emitter.colors = {{1, 0, 1, 1}};
    emitter.size = 0.5f;
    emitter.area = {4, 0, 0};
    auto magentaPixels = [](const platform::gfx::Image& image) {
        int n = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            if (image.rgba[i] > 120 && image.rgba[i + 2] > 120 && image.rgba[i + 1] < 60) ++n;
        return n;
    };
    // Stepping the emitter by hand for 30 x 1/60 = 0.5 seconds spawns particles without running
    // engine frames.
    for (int i = 0; i < 30; ++i) emitter.step(1.0f / 60.0f);
    ASSERT_FALSE(emitter.particles().empty());
    EXPECT_GT(magentaPixels(frame()), 200) << "confetti cards in the emitter's colour";
    confetti.setActive(false);
    EXPECT_EQ(magentaPixels(frame()), 0) << "switched off, no confetti is left";
}

} // namespace
} // namespace render_test
