#include "platform/gfx/render_fixture.h"

#include "platform/scene/camera.h"

namespace render_test {

std::unique_ptr<platform::gfx::Window> RenderTest::s_window;
std::unique_ptr<platform::gfx::Renderer> RenderTest::s_renderer;
std::string RenderTest::s_skipReason;

SceneObject& RenderTest::camera(glm::vec3 position, glm::vec3 euler) {
    SceneObject& o = scene().createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    auto& c = o.add<platform::scene::Camera>();
    c.backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    return o;
}

} // namespace render_test
