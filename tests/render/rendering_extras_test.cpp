// The rendering extras drawn for real: the depth-and-normals texture holds what the opaque
// objects show, the outline darkens silhouettes and creases and leaves flat faces alone, and the
// camera's passes run in the order of their events.
#include "render/pipeline_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/render_texture.h"
#include "platform/gfx/camera_frame.h"
#include "platform/gfx/depth_normals_packing.h"
#include "render/blit_material_feature.h"
#include "render/depth_normals_feature.h"
#include "render/depth_normals_probe.h"
#include "render/pipeline_setup.h"

namespace render_test {
namespace {

using platform::gfx::CameraRenderContext;
using platform::gfx::PassQueue;
using platform::gfx::RenderPassEvent;
using platform::scene::MeshRenderer;

// Each test builds its scene once and then compares pixels or texels, often between two frames of
// that same scene, so that a difference comes from what was switched and not from the setup.
class RenderingExtras : public PipelineTest {
protected:
    // A scale of 2 makes the box reach 1 unit from its centre each way, which is where the
    // expected depths come from. Angles are in degrees; the renderer is returned so that a test
    // can go on to set a texture.
    MeshRenderer& box(glm::vec3 position, glm::vec3 scale, glm::vec3 euler, Color color) {
        SceneObject& o = scene().createObject("Box");
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        o.transform().setLocalEulerAngles(euler);
        auto& r = o.add<MeshRenderer>();
        r.mesh = "box";
        r.setColor(color);
        return r;
    }
    // The switch outlasts the call: later plain frame() calls draw with the same setting until it
    // is changed again.
    platform::gfx::Image drawn(bool extras) {
        render::setExtrasActive(pipeline, extras);
        return frame();
    }
    // One channel at 70 or above is enough to be not dark: the green boxes' own colour, about (51,
    // 204, 77), does not count although its red is low.
    static bool dark(glm::ivec4 p) { return p.r < 70 && p.g < 70 && p.b < 70; }
    // Both ends are included and coordinates are cut to whole pixels, so a span from x - 2 to x +
    // 2 at one height looks at five pixels of a single row. The rectangle is not clamped and has
    // to lie inside the image.
    static int darkIn(const platform::gfx::Image& image, glm::vec2 from, glm::vec2 to) {
        int n = 0;
        for (int y = int(from.y); y <= int(to.y); ++y)
            for (int x = int(from.x); x <= int(to.x); ++x) n += dark(pixel(image, {x, y}));
        return n;
    }
    // The limit of 3 is for the sum over red, green and blue, so one level of rounding in each
    // channel passes. Alpha is not compared.
    static void expectSame(glm::ivec4 a, glm::ivec4 b, const char* where) {
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3) << where;
    }
};

TEST_F(RenderingExtras, TheDepthNormalsTextureHoldsTheFacesThatTheCameraSees) {
    SceneObject& cam = camera({0, 0, -10});
    box({0, 0, 0}, glm::vec3(2.0f), {0, 0, 0}, {0, 1, 0, 1});             // front face at z = -1, facing the camera
    box({0, 3.2f, 0}, glm::vec3(2.0f), {0, 40, 0}, {0, 1, 0, 1});        // turned about y
    // The pipeline takes ownership, and the reference stays usable for as long as the pipeline
    // keeps the feature. It has to be added before the frame whose texture it is to copy.
    auto& probe = static_cast<DepthNormalsProbe&>(pipeline.addFeature(std::make_unique<DepthNormalsProbe>()));
    frame();
    ASSERT_EQ(probe.pass.size, kScreen) << "the texture has the camera's size";
    const auto* c = cam.get<platform::scene::Camera>();

    // worldToScreen() and the probe both count from the bottom left, so the projected point can be
    // used directly. The camera stands at z = -10 and the face at z = -1, hence the depth of 9.
    const glm::vec4 front = probe.pass.at(glm::vec2(c->worldToScreen({0, 0, -1}, kScreen)));
    EXPECT_NEAR(front.x, 0.0f, 0.02f);
    EXPECT_NEAR(front.y, 0.0f, 0.02f);
    EXPECT_NEAR(front.z, -1.0f, 0.02f) << "the front face looks back at the camera";
    EXPECT_NEAR(front.w, 9.0f, 0.05f) << "its view depth in world units";

    // The turned box shows two faces: its front face, turned 40 degrees to the left, and its
    // right side, 50 degrees to the right of the view axis.
    const glm::vec2 turned = glm::vec2(c->worldToScreen({0, 3.2f, 0}, kScreen));
    // The box's near corner lies close to its centre, so a step of 25 pixels either way lands on a
    // different face. Their normals have z = -cos 40 = -0.77 on the left and -cos 50 = -0.64 on
    // the right, both below the limit of -0.6.
    for (float dx : {-25.0f, 25.0f}) {
        const glm::vec4 n = probe.pass.at(turned + glm::vec2(dx, 0));
        EXPECT_NEAR(glm::length(glm::vec3(n)), 1.0f, 0.02f) << dx;
        EXPECT_NEAR(n.y, 0.0f, 0.02f) << dx;
        EXPECT_LT(n.z, -0.6f) << "seen faces turn towards the camera, " << dx;
        // sin 40 = 0.64 and sin 50 = 0.77 are 0.12 apart, so a tolerance of 0.05 still tells the
        // two faces from each other.
        EXPECT_NEAR(std::abs(n.x), dx < 0 ? std::sin(glm::radians(40.0f)) : std::sin(glm::radians(50.0f)), 0.05f)
            << dx;
        EXPECT_EQ(n.x < 0, dx < 0) << "the left face looks left";
    }
    // Compared exactly: a texel that nothing was drawn to must decode to plain zeros, normal and
    // depth alike.
    EXPECT_EQ(probe.pass.at({5, 5}), glm::vec4(0.0f)) << "black where nothing opaque is";
}

TEST_F(RenderingExtras, TheOutlineDarkensSilhouettesAndCreasesAndLeavesFlatFacesAlone) {
    SceneObject& cam = camera({0, 0, -10});
    // White behind the boxes, so that a dark pixel beside a silhouette cannot come from the
    // background.
    cam.get<platform::scene::Camera>()->backgroundColor = {1, 1, 1, 1};
    box({0, -2.5f, 0}, glm::vec3(2.0f), {0, 0, 0}, {0.2f, 0.8f, 0.3f, 1});
    box({0, 2.5f, 0}, glm::vec3(2.0f), {0, 45, 0}, {0.2f, 0.8f, 0.3f, 1});
    const auto plain = drawn(false);
    const auto outlined = drawn(true);
    const auto* c = cam.get<platform::scene::Camera>();
    auto at = [&](glm::vec3 w) { return glm::vec2(c->worldToScreen(w, kScreen)); };

    // The front box's right silhouette: dark with the outline, never without.
    const glm::vec2 edge = at({1, -2.5f, -1});
    // The camera stands at x = 0 and does not see the side at x = 1, so the front face's right
    // edge is the box's silhouette. Two pixels of slack on each side allow for where the line
    // falls.
    EXPECT_GT(darkIn(outlined, edge - glm::vec2(2, 0), edge + glm::vec2(2, 0)), 0) << "the silhouette is drawn dark";
    EXPECT_EQ(darkIn(plain, edge - glm::vec2(2, 0), edge + glm::vec2(2, 0)), 0);
    // The turned box's front corner, where two faces meet: a crease line.
    const glm::vec2 crease = at({0, 2.5f, -1.41f});
    // A box turned by 45 degrees has its corner at half its diagonal, sqrt(2) = 1.41 in front of
    // its centre. Depth runs on without a step there while the normal turns by 90 degrees.
    EXPECT_GT(darkIn(outlined, crease - glm::vec2(2, 0), crease + glm::vec2(2, 0)), 0) << "the crease is drawn dark";
    EXPECT_EQ(darkIn(plain, crease - glm::vec2(2, 0), crease + glm::vec2(2, 0)), 0);

    // Flat interiors and the open background are left as they are.
    expectSame(pixel(outlined, at({0, -2.5f, -1})), pixel(plain, at({0, -2.5f, -1})), "the front face's middle");
    // These faces slope away from the camera, so depth changes steadily across them. That slope
    // must not be taken for an edge.
    expectSame(pixel(outlined, crease + glm::vec2(-30, 0)), pixel(plain, crease + glm::vec2(-30, 0)), "the left face");
    expectSame(pixel(outlined, crease + glm::vec2(30, 0)), pixel(plain, crease + glm::vec2(30, 0)), "the right face");
    expectSame(pixel(outlined, {20, kScreen.y / 2.0f}), pixel(plain, {20, kScreen.y / 2.0f}), "the background");
}

// A feature that fills a texture of its own by drawing the opaque objects a second time, before
// the camera draws them, and keeps a copy of it and of "_DepthNormalsTexture" after them.
class SecondDrawing : public platform::gfx::RendererFeature {
public:
    // The target is borrowed for one frame: configure() gets it, execute() draws into it and
    // frameCleanup() gives it back under the same name. The pointer is not to be used between that
    // release and the next configure().
    struct Draw : platform::gfx::RenderPass {
        platform::gfx::RenderTarget* target = nullptr;
        void configure(CameraRenderContext& context) override {
            target = context.getTemporary("Reference", context.cameraData().size, 24, platform::gfx::TargetFormat::Rgba8, false);
            if (target) context.setRenderTarget(*target, true, {0, 0, 0, 0});
        }
        void execute(CameraRenderContext& context) override {
            platform::core::Material m;
            m.shader = platform::gfx::CameraFrame::kDepthNormalsShader;
            // The target is set again at the time of drawing, because other passes may have
            // changed it since configure(). One material serves the whole opaque set, so the
            // objects' own colours and textures play no part.
            context.setRenderTarget(*target, false, {});
            context.drawOpaques(m);
        }
        void frameCleanup(CameraRenderContext& context) override { context.releaseTemporary("Reference"); }
    };
    // Copies both textures at the same moment of the frame. It has to run after Draw has filled
    // its target and before that target is released. If no depth-normals texture is published,
    // `alongside` keeps what it held before.
    struct Read : platform::gfx::RenderPass {
        Draw* draw = nullptr;
        std::vector<float> reference, alongside;
        void execute(CameraRenderContext& context) override {
            reference = draw->target->readFloats();
            if (auto* t = context.globalTexture(DepthNormalsFeature::kTextureName)) alongside = t->readFloats();
        }
    };
    Draw draw;
    Read read;
    // The events put Draw (200) ahead of the camera's opaque objects and Read (300) after them.
    // Read points at its sibling member, which holds because the feature stays in place behind the
    // pipeline's unique_ptr.
    void create() override {
        draw.renderPassEvent = RenderPassEvent::AfterRenderingPrePasses;
        read.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
        read.draw = &draw;
    }
    void addRenderPasses(PassQueue& queue, CameraRenderContext&) override {
        queue.enqueuePass(draw);
        queue.enqueuePass(read);
    }
};

// The texture is written alongside the camera's own drawing of its opaque objects, and holds
// what drawing them again gives: neither holds the translucent objects drawn later, and an open
// plane seen from below shows its underside's normal.
TEST_F(RenderingExtras, TheDepthNormalsTextureDrawnAlongsideIsWhatASecondDrawingGivesAndHoldsOnlyOpaques) {
    SceneObject& cam = camera({0, 0, -10});
    const auto* c = cam.get<platform::scene::Camera>();
    box({0, -1.5f, 0}, glm::vec3(2.0f), {0, 0, 0}, {0, 1, 0, 1});
    box({0, -1.5f, -5}, glm::vec3(1.0f), {0, 0, 0}, {1, 1, 1, 0.5f}); // translucent, in front of the box
    SceneObject& ceiling = scene().createObject("Ceiling");
    ceiling.transform().setLocalPosition({0, 2.5f, 0});
    ceiling.transform().setLocalScale({4, 1, 4});
    auto& plane = ceiling.add<MeshRenderer>();
    plane.mesh = "plane";
    plane.setColor({0.5f, 0.5f, 1, 1});
    auto& probe = static_cast<SecondDrawing&>(pipeline.addFeature(std::make_unique<SecondDrawing>()));
    frame();
    // Four floats a pixel. If the texture was never published, the vector is empty and the test
    // stops here instead of indexing past its end below.
    ASSERT_EQ(probe.read.alongside.size(), static_cast<size_t>(kScreen.x * kScreen.y * 4));
    ASSERT_EQ(probe.read.reference.size(), probe.read.alongside.size());

    // The same expectations are put to both textures, so an error shared by the two ways of
    // drawing would not pass merely because they agree.
    for (const std::vector<float>* texture : {&probe.read.alongside, &probe.read.reference}) {
        SCOPED_TRACE(texture == &probe.read.alongside ? "drawn alongside" : "drawn again");
        auto at = [&](glm::vec3 world) {
            const glm::vec2 p = glm::vec2(c->worldToScreen(world, kScreen));
            const size_t i = (static_cast<size_t>(p.y) * kScreen.x + static_cast<size_t>(p.x)) * 4;
            return platform::gfx::unpackDepthNormal({(*texture)[i], (*texture)[i + 1], (*texture)[i + 2], (*texture)[i + 3]});
        };
        const glm::vec4 front = at({0, -1.5f, -1});
        EXPECT_NEAR(front.z, -1.0f, 0.02f) << "the opaque box, not the translucent one before it";
        EXPECT_NEAR(front.w, 9.0f, 0.05f);
        // The camera is not tilted, so up in the view is up in the world and the underside's
        // normal keeps y = -1. The point at z = 1 is 1 + 10 = 11 from the camera along its view.
        const glm::vec4 under = at({0, 2.5f, 1});
        EXPECT_NEAR(under.y, -1.0f, 0.02f) << "the plane's underside faces down, towards the camera";
        EXPECT_NEAR(under.w, 11.0f, 0.1f);
        EXPECT_EQ(at({-4, 0, 0}), glm::vec4(0.0f)) << "zero where nothing opaque is";
    }
    size_t differing = 0;
    for (size_t i = 0; i < probe.read.alongside.size(); ++i)
        differing += std::abs(probe.read.alongside[i] - probe.read.reference[i]) > 0.01f;
    // Counted in channels, not pixels: a 540 x 960 screen has 2,073,600 floats, of which 1,036 may
    // differ by more than 0.01.
    EXPECT_LE(differing, probe.read.alongside.size() / 2000) << "the two ways give the same texture (but a few edge pixels)";

    // The next frame starts from a cleared texture: a box taken away leaves nothing behind.
    engine.destroy(ceiling);
    // Carries out the removal before the next frame is drawn. `ceiling` and `plane` are not to be
    // used from here on.
    scene().flushDestroyed();
    frame();
    // The point that showed the underside above, now with nothing opaque behind it.
    const glm::vec2 p = glm::vec2(c->worldToScreen({0, 2.5f, 1}, kScreen));
    const size_t i = (static_cast<size_t>(p.y) * kScreen.x + static_cast<size_t>(p.x)) * 4;
    const std::vector<float>& t = probe.read.alongside;
    EXPECT_EQ(platform::gfx::unpackDepthNormal({t[i], t[i + 1], t[i + 2], t[i + 3]}), glm::vec4(0.0f))
        << "the plane taken away is gone from the texture";
}

TEST_F(RenderingExtras, WritingDepthAndNormalsAlongsideLeavesTheCamerasImageAsItIs) {
    SceneObject& cam = camera({0, 3, -10}, {15, 0, 0});
    cam.get<platform::scene::Camera>()->backgroundColor = {0.3f, 0.5f, 0.9f, 1};
    MeshRenderer& floor = box({0, 0, 10}, {10, 1, 40}, {0, 0, 0}, {0.6f, 0.5f, 0.7f, 1});
    floor.material().texture = "stripes";
    box({-1, 1.5f, 2}, glm::vec3(2.0f), {0, 30, 0}, {0.9f, 0.4f, 0.2f, 1});
    box({1, 1.5f, -2}, glm::vec3(1.0f), {0, 0, 0}, {1, 1, 1, 0.5f});
    const auto plain = drawn(false);
    // Leaves one feature running and switches the others off, the outline among them, since its
    // lines would change the image and hide what this test looks for.
    for (const auto& f : pipeline.features()) f->isActive = f->name == render::kDepthNormalsFeatureName;
    // Not drawn(), which would set the extras again and undo the choice just made.
    const auto withTexture = frame();
    int differing = 0;
    // Each third pixel both ways, a ninth of the image, keeps the comparison quick. Differences
    // are counted rather than expected one by one, so a failure gives a single number.
    for (int y = 0; y < kScreen.y; y += 3)
        for (int x = 0; x < kScreen.x; x += 3) {
            const glm::ivec4 a = pixel(plain, {x, y}), b = pixel(withTexture, {x, y});
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3;
        }
    EXPECT_EQ(differing, 0);
}

// Needs neither window nor engine: the queue is given passes that live on the stack and are never
// executed.
TEST(RenderPassQueue, RunsPassesByEventAndEqualEventsInTheOrderEnqueued) {
    struct P : platform::gfx::RenderPass {
        void execute(CameraRenderContext&) override {}
    };
    P opaqueA, prePass, opaqueB, early;
    opaqueA.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    prePass.renderPassEvent = RenderPassEvent::AfterRenderingPrePasses;
    opaqueB.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    early.renderPassEvent = RenderPassEvent::BeforeRendering;
    PassQueue q;
    // Enqueued out of order on purpose. The events 300, 200, 300 and BeforeRendering must come out
    // with `early` first, then 200, then the two at 300 with A still ahead of B. Comparing
    // addresses tells those two apart.
    for (P* p : {&opaqueA, &prePass, &opaqueB, &early}) q.enqueuePass(*p);
    const std::vector<platform::gfx::RenderPass*> expected{&early, &prePass, &opaqueA, &opaqueB};
    EXPECT_EQ(q.passes(), expected);
    // The numbers themselves are pinned, so a renumbering fails here even when it keeps the order.
    EXPECT_EQ(static_cast<int>(RenderPassEvent::AfterRenderingPrePasses), 200);
    EXPECT_EQ(static_cast<int>(RenderPassEvent::AfterRenderingOpaques), 300);
}

TEST_F(RenderingExtras, LaterFramesAndATextureOfTheScreensSizeShowTheSamePicture) {
    SceneObject& cam = camera({0, 6, -10}, {30, 0, 0});
    cam.get<platform::scene::Camera>()->backgroundColor = {0.3f, 0.5f, 0.9f, 1};
    MeshRenderer& floor = box({0, 0, 10}, {10, 1, 40}, {0, 0, 0}, {0.6f, 0.5f, 0.7f, 1});
    floor.material().texture = "stripes";
    box({0, 1.5f, 2}, glm::vec3(2.0f), {0, 30, 0}, {0.9f, 0.9f, 0.9f, 1});
    const auto first = frame();
    // Two frames are drawn and dropped, so that the fourth is compared with the first and anything
    // wrongly carried over has had time to build up.
    frame();
    frame();
    const auto later = frame();
    for (glm::vec2 p : {glm::vec2(270, 100), glm::vec2(100, 300), glm::vec2(270, 480), glm::vec2(400, 800)})
        expectSame(pixel(later, p), pixel(first, p), "a pixel of a later frame");

    // The same camera into a texture of the screen's size draws the same picture.
    auto texture = std::make_shared<platform::scene::RenderTexture>(kScreen, 16);
    cam.get<platform::scene::Camera>()->targetTexture = texture;
    frame();
    // Read from the texture, since that is where the camera drew this frame; the image returned by
    // frame() is of no use here.
    const auto shot = platform::gfx::targetOf(*texture)->readPixels();
    cam.get<platform::scene::Camera>()->targetTexture.reset();
    for (glm::vec2 p : {glm::vec2(270, 100), glm::vec2(100, 300), glm::vec2(270, 480), glm::vec2(400, 800)})
        expectSame(pixel(shot, p), pixel(first, p), "a pixel of the texture");
}

} // namespace
} // namespace render_test

namespace render_test {
namespace {

// A blit material's shader either replaces the camera's image (reading it as `_MainTex`, through
// "_TempBlitMaterialTexture") or, as an overlay, is blended over it in place, where pixels it
// discards keep what the camera drew.
TEST_F(RenderingExtras, BlitShadersReplaceTheImageOrAreBlendedOverIt) {
    // No objects at all: each pixel starts as the background, (51, 102, 153) in levels, and the
    // expected colours can be worked out from that alone.
    SceneObject& cam = camera({0, 0, -10});
    cam.get<platform::scene::Camera>()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    render::setExtrasActive(pipeline, false);
    // Registered without a kind, so it replaces the image: 255 - (51, 102, 153) = (204, 153, 102)
    // on both sides. It has no _BaseColor, so the material's red does not matter.
    pipeline.registerBlitShader("Test/Invert", R"(
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = vec4(1.0 - texture(_MainTex, vUv).rgb, 1.0); })");
    // An overlay supplies overlay() instead of main(). Half-transparent red over the background
    // gives (153, 51, 77) on the left; beyond x = 270 the pixel is kept, so the right stays (51,
    // 102, 153).
    pipeline.registerBlitShader("Test/RedOnTheLeft", R"(
uniform vec4 _BaseColor;
vec4 overlay() {
    if (gl_FragCoord.x > 270.0) OVERLAY_KEEP;
    return _BaseColor;
})",
                                platform::gfx::RenderPipeline::BlitKind::Overlay);
    // The colours expected at x = 100 and x = 440, one on each side of the overlay's border at
    // 270.
    struct Case {
        const char* shader;
        glm::ivec4 left, right;
    };
    for (const Case& c : {Case{"Test/Invert", {204, 153, 102, 255}, {204, 153, 102, 255}},
                          Case{"Test/RedOnTheLeft", {153, 51, 77, 255}, {51, 102, 153, 255}}}) {
        SCOPED_TRACE(c.shader);
        auto material = std::make_shared<platform::core::Material>();
        material->shader = c.shader;
        material->baseColor = {1, 0, 0, 0.5f};
        auto feature = std::make_unique<BlitMaterialFeature>();
        feature->settings.material = material;
        // The feature has been moved into the pipeline, so it is reached through the returned
        // reference from here on.
        auto& added = pipeline.addFeature(std::move(feature));
        const auto image = frame();
        for (auto [at, expected] : {std::pair{glm::vec2(100, 480), c.left}, std::pair{glm::vec2(440, 480), c.right}}) {
            const glm::ivec4 p = pixel(image, at);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], expected[k], 2) << "channel " << k << " at x " << at.x;
        }
        // The feature stays in the pipeline after its case. Left active, the inversion would also
        // run in the next case and the overlay would no longer lie over the plain background.
        added.isActive = false;
    }
}

} // namespace
} // namespace render_test
