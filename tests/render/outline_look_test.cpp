// The outlined frame keeps its look: a scene of boxes, round meshes, an open plane, a striped
// floor and a translucent bottle, drawn with the game's pipeline (outline on), against the
// reference image under tests/data/render/. Set SCENTSTACK_WRITE_OUTLINE_REFERENCE=1 to write
// that reference again from the code as it is (only when the look is meant to change).
#include "render/pipeline_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/gfx/png_file.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "render/blit_material_feature.h"

namespace render_test {
namespace {

using platform::gfx::RenderPassEvent;
using platform::scene::MeshRenderer;

const std::filesystem::path kReference = std::filesystem::path(SCENTSTACK_TEST_DATA) / "render" / "outline_reference.png";

// Pixels where some colour channel of `a` and `b` differs by more than 8 levels.
int differingPixels(const platform::gfx::Image& a, const platform::gfx::Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        n += worst > 8;
    }
    return n;
}

class OutlineLook : public PipelineTest {
protected:
    MeshRenderer& shape(const char* mesh, glm::vec3 position, glm::vec3 scale, glm::vec3 euler, Color color) {
        SceneObject& o = scene().createObject(mesh);
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        o.transform().setLocalEulerAngles(euler);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.setColor(color);
        return r;
    }
    void buildScene() {
        SceneObject& cam = camera({0, 5, -9}, {24, 0, 0});
        cam.get<platform::scene::Camera>()->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
        MeshRenderer& floor = shape("box", {0, -0.5f, 12}, {8, 1, 40}, {0, 0, 0}, {0.85f, 0.7f, 0.8f, 1});
        floor.material().texture = "stripes";
        shape("box", {-2.2f, 0.75f, 0}, glm::vec3(1.5f), {0, 35, 0}, {0.9f, 0.4f, 0.2f, 1});
        shape("box", {2.4f, 0.5f, 3}, {1, 1, 3}, {0, -20, 0}, {0.3f, 0.6f, 0.9f, 1});
        shape("sphere", {0.2f, 0.8f, 1.5f}, glm::vec3(1.6f), {0, 0, 0}, {0.95f, 0.85f, 0.3f, 1});
        shape("capsule", {-1.5f, 1.0f, 6}, {0.8f, 2, 0.8f}, {0, 0, 20}, {0.4f, 0.8f, 0.4f, 1});
        shape("cylinder", {1.2f, 0.6f, 8}, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, {0.8f, 0.3f, 0.6f, 1});
        shape("plane", {-0.8f, 2.2f, 4}, {2, 1, 2}, {-60, 0, 0}, {0.9f, 0.9f, 0.9f, 1});
        for (int i = 0; i < 6; ++i)
            shape("box", {-3.0f + 1.2f * float(i), 0.3f, 14}, glm::vec3(0.6f), {0, 15.0f * float(i), 0}, {0.2f, 0.2f + 0.1f * float(i), 0.7f, 1});
        shape("bottle", {0.9f, 0.2f, -2.5f}, glm::vec3(4.4f), {0, 0, 0}, {0.6f, 0.9f, 1.0f, 0.45f});
        shape("bottle_liquid", {0.9f, 0.2f, -2.5f}, glm::vec3(4.0f), {0, 0, 0}, {1.0f, 0.3f, 0.5f, 1});
    }
};

// As the game has it, after the transparent objects and drawn as the image is copied to the
// screen (the glass bottles then no longer tint the lines behind them: about 0.13% of the pixels
// change), and at the blit feature's own default, over the opaque image and tile by tile.
TEST_F(OutlineLook, TheOutlinedFrameMatchesTheReference) {
    for (RenderPassEvent event : {RenderPassEvent::AfterRenderingTransparents, RenderPassEvent::AfterRenderingOpaques}) {
        SCOPED_TRACE(static_cast<int>(event));
        auto* outline = pipeline.feature<BlitMaterialFeature>();
        ASSERT_NE(outline, nullptr);
        outline->settings.renderEvent = event;
        outline->create();
        if (event == RenderPassEvent::AfterRenderingTransparents) buildScene();
        frame(); // targets and programs are made on the first frame
        const platform::gfx::Image image = frame();
        std::string error;
        if (std::getenv("SCENTSTACK_WRITE_OUTLINE_REFERENCE")) {
            ASSERT_TRUE(platform::gfx::writePng(kReference, image, error)) << error;
            GTEST_SKIP() << "wrote " << kReference;
        }
        platform::gfx::Image reference;
        ASSERT_TRUE(platform::gfx::readPng(kReference, reference, error)) << error;
        ASSERT_EQ(reference.size, image.size);
        int ink = 0;
        for (size_t i = 0; i < reference.rgba.size(); i += 4)
            ink += reference.rgba[i] < 40 && reference.rgba[i + 1] < 40 && reference.rgba[i + 2] < 40;
        const int pixels = image.size.x * image.size.y;
        const int differing = differingPixels(image, reference);
        RecordProperty(event == RenderPassEvent::AfterRenderingOpaques ? "differingAfterOpaques" : "differing", differing);
        // The reference holds outlines worth comparing: a frame without them would not pass for it.
        EXPECT_GT(ink, pixels / 200) << "the reference shows its outlines";
        EXPECT_LE(differing, pixels / 200) << differing << " of " << pixels << " pixels differ by more than 8 levels";
    }
}

// The comparison sees a frame without its outlines as different: the check can fail.
TEST_F(OutlineLook, AFrameWithoutOutlinesDoesNotMatchTheReference) {
    buildScene();
    render::setExtrasActive(pipeline, false);
    frame();
    const platform::gfx::Image image = frame();
    platform::gfx::Image reference;
    std::string error;
    ASSERT_TRUE(platform::gfx::readPng(kReference, reference, error)) << error;
    ASSERT_EQ(reference.size, image.size);
    EXPECT_GT(differingPixels(image, reference), image.size.x * image.size.y / 200);
}

} // namespace
} // namespace render_test
