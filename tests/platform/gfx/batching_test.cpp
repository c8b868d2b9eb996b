// Copies of one mesh drawn alike go out in one instanced draw, each with its own place, colour
// and texture offset; a mirrored or unlit copy is drawn apart, still as it should look.
#include "platform/gfx/render_fixture.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"

namespace render_test {
namespace {

using platform::scene::MeshRenderer;

TEST_F(RenderTest, CopiesDrawnAlikeShareOneDrawAndKeepTheirOwnPlaceAndColour) {
    SceneObject& cam = camera({0, 0, -12});
    const auto* c = cam.get<platform::scene::Camera>();
    struct Copy {
        glm::vec3 at;
        Color color;
        bool mirrored, unlit;
    } copies[] = {
        {{-2, 3, 0}, {1, 0, 0, 1}, false, false}, {{2, 3, 0}, {0, 1, 0, 1}, false, false},
        {{-2, 0, 0}, {0, 0, 1, 1}, false, false}, {{2, 0, 0}, {1, 1, 0, 1}, false, false},
        {{-2, -3, 0}, {0, 1, 1, 1}, true, false}, {{2, -3, 0}, {1, 0, 1, 1}, false, true},
    };
    for (const Copy& k : copies) {
        SceneObject& o = scene().createObject("Box");
        o.transform().setLocalPosition(k.at);
        o.transform().setLocalScale({k.mirrored ? -1.5f : 1.5f, 1.5f, 1.5f});
        auto& r = o.add<MeshRenderer>();
        r.mesh = "box";
        r.setColor(k.color);
        if (k.unlit) r.material().shader = "Unlit";
    }
    const auto image = frame();
    EXPECT_EQ(s_renderer->scene().stats().drawn, 6);
    EXPECT_EQ(s_renderer->scene().stats().draws, 3) << "four alike, one mirrored, one unlit";
    for (const Copy& k : copies) {
        const glm::ivec4 p = pixel(image, glm::vec2(c->worldToScreen(k.at - glm::vec3(0, 0, 0.75f), kScreen)));
        const float wanted[3] = {k.color.r, k.color.g, k.color.b};
        for (int ch = 0; ch < 3; ++ch) {
            if (wanted[ch] > 0.5f) EXPECT_GT(p[ch], 90) << "channel " << ch << " of the copy at x " << k.at.x << ", y " << k.at.y;
            else EXPECT_LT(p[ch], 30) << "channel " << ch << " of the copy at x " << k.at.x << ", y " << k.at.y;
        }
    }
    // Unlit, the colour is exactly the material's.
    const glm::ivec4 unlit = pixel(image, glm::vec2(c->worldToScreen({2, -3, -0.75f}, kScreen)));
    EXPECT_EQ(unlit, glm::ivec4(255, 0, 255, 255));
}

} // namespace
} // namespace render_test
