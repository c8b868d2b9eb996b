#include "platform/scene/camera.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::scene::Camera, platform::core::Component, "Camera")

namespace platform::scene {

namespace {

// A side below one pixel would divide by zero in every conversion.
glm::vec2 usableSize(glm::ivec2 screenSize) { return glm::max(glm::vec2(screenSize), glm::vec2(1.0f)); }

} // namespace

void Camera::describe(core::TypeBuilder<Camera>& t) {
    SCENTSTACK_FIELDS(t, orthographic, fieldOfView, orthographicSize, nearClip, farClip, depth, backgroundColor);
}

Camera* Camera::main(core::Scene& scene) {
    // The scene's index holds enabled cameras only, in creation order.
    for (Camera& camera : scene.each<Camera>())
        if (camera.object().compareTag(kMainCameraTag)) return &camera;
    return nullptr;
}

float Camera::aspectOf(glm::ivec2 screenSize) {
    const glm::vec2 size = usableSize(screenSize);
    return size.x / size.y;
}

glm::mat4 Camera::view() const {
    const core::Transform& t = transform();
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projection(float aspect) const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = orthographicSize * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
    }
    // glm::perspectiveLH_NO's matrix, with the engine's own tangent: screenToWorld feeds the
    // game's state, which must not depend on the C library.
    const float tanHalfFov = core::detmath::tan(glm::radians(fieldOfView) * 0.5f);
    glm::mat4 p(0.0f);
    p[0][0] = 1.0f / (aspect * tanHalfFov);
    p[1][1] = 1.0f / tanHalfFov;
    p[2][2] = (farClip + nearClip) / (farClip - nearClip);
    p[2][3] = 1.0f;
    p[3][2] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    return p;
}

glm::mat4 Camera::viewProjection(glm::ivec2 screenSize) const { return projection(aspectOf(screenSize)) * view(); }

glm::vec3 Camera::screenToWorld(glm::vec2 screenPixels, float depthAhead, glm::ivec2 screenSize) const {
    const glm::mat4 p = projection(aspectOf(screenSize));
    const glm::vec2 ndc = screenPixels / usableSize(screenSize) * 2.0f - 1.0f;
    // Solves clip = p * (x, y, depth, 1) for x and y at the given depth, so that this inverse can
    // never drift from the projection: the projection has no x-y coupling, and w depends on depth
    // only (the depth itself for perspective, 1 for orthographic).
    const float z = depthAhead;
    const float w = p[2][3] * z + p[3][3];
    const float x = (ndc.x * w - p[2][0] * z - p[3][0]) / p[0][0];
    const float y = (ndc.y * w - p[2][1] * z - p[3][1]) / p[1][1];
    return glm::vec3(glm::inverse(view()) * glm::vec4(x, y, z, 1.0f));
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, glm::ivec2 screenSize) const {
    const glm::vec4 v = view() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection(aspectOf(screenSize)) * v;
    // A point in the camera's own plane has no perspective image; a tiny w keeps it finite.
    const float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const glm::vec2 screen = (ndc * 0.5f + 0.5f) * usableSize(screenSize);
    return {screen, v.z};
}

glm::vec2 Camera::screenToViewport(glm::vec2 screenPixels, glm::ivec2 screenSize) {
    return screenPixels / usableSize(screenSize);
}

glm::vec2 Camera::viewportToScreen(glm::vec2 viewport, glm::ivec2 screenSize) { return viewport * usableSize(screenSize); }

void Camera::reportBadSettings() const {
    std::string fault;
    if (!orthographic && !(nearClip > 0.0f)) fault = "nearClip must be above 0 for a perspective camera";
    else if (!(farClip > nearClip)) fault = "farClip must be beyond nearClip";
    else if (!orthographic && !(fieldOfView > 0.0f && fieldOfView < 180.0f)) fault = "fieldOfView must lie between 0 and 180 degrees";
    else if (orthographic && !(orthographicSize > 0.0f)) fault = "orthographicSize must be above 0";
    if (!fault.empty()) engine().log().warning("Camera on \"" + object().path() + "\": " + fault + "; its view is degenerate");
}

} // namespace platform::scene
