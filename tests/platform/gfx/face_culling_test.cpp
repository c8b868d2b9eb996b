// Opaque objects are drawn with their back faces culled: every mesh of the library, plain and
// mirrored (a negative scale flips the winding), still shows its outside towards the camera.
#include "platform/gfx/render_fixture.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/scene/mesh_renderer.h"

namespace render_test {
namespace {

TEST_F(RenderTest, EveryMeshShowsItsOutsidePlainAndMirrored) {
    camera({0, 0, -10});
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "bottle"};
    for (const char* mesh : meshes) {
        const float size = std::string(mesh) == "bottle" ? 8.0f : 2.0f;
        glm::ivec4 seen[2];
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            SceneObject& o = scene().createObject(mesh);
            o.transform().setLocalScale({mirrored ? -size : size, size, size});
            auto& r = o.add<platform::scene::MeshRenderer>();
            r.mesh = mesh;
            r.setColor({0.9f, 0.6f, 0.2f, 1});
            seen[mirrored] = pixel(frame(), glm::vec2(kScreen) * 0.5f);
            engine.destroy(o);
            engine.scene().flushDestroyed();
        }
        // The outside facing the camera, lit from the front: the material's orange, bright.
        EXPECT_GT(seen[0].r, 120) << mesh;
        EXPECT_GT(seen[0].r, seen[0].b + 60) << mesh;
        EXPECT_NEAR(seen[1].r, seen[0].r, 8) << mesh << " mirrored";
        EXPECT_NEAR(seen[1].g, seen[0].g, 8) << mesh << " mirrored";
    }
}

} // namespace
} // namespace render_test
