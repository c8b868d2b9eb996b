// Mesh renderers outside the camera's view are left out of the frame, and nothing that reaches
// into the view is: an object whose centre is off screen but whose extent pokes in, and a long
// floor that starts behind the camera, still show. Round meshes small on screen are drawn with
// fewer sides, and still where and as they are.
#include "platform/gfx/render_fixture.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/gfx/mesh_data.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"

namespace render_test {
namespace {

using platform::scene::MeshRenderer;

class ViewCulling : public RenderTest {
protected:
    MeshRenderer& place(const char* mesh, glm::vec3 position, glm::vec3 scale, Color color) {
        SceneObject& o = scene().createObject(mesh);
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.setColor(color);
        return r;
    }
};

TEST_F(ViewCulling, OnlyObjectsWhollyOutsideTheViewAreLeftOut) {
    SceneObject& cam = camera({0, 2, -10});
    const auto* c = cam.get<platform::scene::Camera>();
    place("box", {0, 2, 0}, glm::vec3(1.0f), {1, 0, 0, 1});                     // in front
    place("box", {0, 2, -14}, glm::vec3(1.0f), {1, 0, 0, 1});                   // behind the camera
    place("sphere", {-30, 2, 0}, glm::vec3(1.0f), {1, 0, 0, 1});                // far off to the left
    place("capsule", {0, 2, 2000}, glm::vec3(1.0f), {1, 0, 0, 1});              // past the far clip
    place("box", {10, 2, 0}, {16, 1, 1}, {0, 0, 1, 1});                         // centre off screen, left end in view
    place("box", {0, -1, 0}, {6, 0.2f, 200}, {0, 1, 0, 1});                     // a floor from behind the camera
    place("sphere", {0, 2, 0}, glm::vec3(1.0f), {1, 1, 0, 0.5f});               // translucent, in front
    place("sphere", {30, 2, 0}, glm::vec3(1.0f), {1, 1, 0, 0.5f});              // translucent, off to the right
    const auto image = frame();
    const auto& stats = s_renderer->scene().stats();
    EXPECT_EQ(stats.drawn, 4);
    EXPECT_EQ(stats.culled, 4);

    // The long bar's end pokes in at the right edge; the floor shows under the camera's feet.
    const glm::vec2 barEnd = glm::vec2(c->worldToScreen({2.0f, 2, -0.5f}, kScreen));
    ASSERT_LT(barEnd.x, kScreen.x - 50.0f) << "the bar's end is well on screen";
    const glm::ivec4 bar = pixel(image, {float(kScreen.x - 2), barEnd.y});
    EXPECT_GT(bar.b, bar.r + 60) << "the bar is drawn at the screen's edge";
    const glm::ivec4 floor = pixel(image, {kScreen.x / 2.0f, 4});
    EXPECT_GT(floor.g, floor.r + 60) << "the floor is drawn at the bottom of the screen";
}

TEST_F(ViewCulling, RoundMeshesSmallOnScreenAreDrawnWithFewerSides) {
    SceneObject& cam = camera({0, 0, -10});
    const auto* c = cam.get<platform::scene::Camera>();
    const long full = static_cast<long>(platform::gfx::buildMesh("sphere").indices.size() / 3);
    // Radius 1 at depths of 10, 40 and 150: about 83, 21 and 6 pixels on a 960-pixel screen.
    struct Case {
        float z, scale;
        int sides;
    } cases[] = {{0, 2, platform::gfx::kFullSides}, {30, 2, 16}, {140, 2, 8}, {140, 20, platform::gfx::kFullSides}};
    for (const Case& k : cases) {
        SCOPED_TRACE("at depth " + std::to_string(k.z + 10) + ", scale " + std::to_string(k.scale));
        MeshRenderer& r = place("sphere", {0, 0, k.z}, glm::vec3(k.scale), {1, 0.2f, 0.2f, 1});
        const auto image = frame();
        EXPECT_EQ(s_renderer->scene().stats().triangles, static_cast<long>(platform::gfx::buildMesh("sphere", k.sides).indices.size() / 3));
        EXPECT_LE(s_renderer->scene().stats().triangles, full);
        const glm::ivec4 centre = pixel(image, glm::vec2(c->worldToScreen({0, 0, k.z}, kScreen)));
        EXPECT_GT(centre.r, centre.g + 60) << "drawn at its place in its colour";
        engine.destroy(r.object());
        scene().flushDestroyed();
    }
}

} // namespace
} // namespace render_test
