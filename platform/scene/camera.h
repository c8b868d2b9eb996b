// The camera component: how the world is seen from an object, as view and projection matrices,
// and the conversions between screen pixels, viewport units and world positions that use them.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform::core {
class Scene;
}

namespace platform::scene {

class RenderTexture;

// Looks along its object's +z with +y up, on the world's left-handed axes (x right, y up, z
// forward). Scale of the object and its parents is ignored.
//
// Clip space of projection() and viewProjection(): OpenGL's, ready to hand to the renderer. After
// the divide by w, x and y run from -1 at the left/bottom edge of the view to +1 at the right/top
// edge, and z runs from -1 at nearClip to +1 at farClip; w is the depth in front of the camera
// (perspective) or 1 (orthographic). The camera's +z view direction becomes OpenGL's depth axis
// inside the projection, so this is the one place that turns the world's left-handed frame into
// OpenGL's conventions: nothing above or below it converts again.
//
// Screen positions are pixels from the bottom-left corner, y up; viewport positions run from
// (0, 0) at the bottom left to (1, 1) at the top right. A screen side below one pixel counts as one
// pixel, so no conversion ever divides by zero.
// The camera's depthTextureMode flags.
struct DepthTextureMode {
    static constexpr int None = 0;
    static constexpr int Depth = 1;
    static constexpr int DepthNormals = 2;
    static constexpr int MotionVectors = 4;
};

class Camera : public core::Component {
    SCENTSTACK_TYPE(Camera)

public:
    static void describe(core::TypeBuilder<Camera>& t);

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the vertical extent, world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f; // draw order among cameras: lower draws first
    core::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // Flags of the screen-space textures the camera asks the renderer for (DepthTextureMode).
    int depthTextureMode = 0;
    // When set, the camera draws into this texture instead of the screen; set in code only.
    std::shared_ptr<RenderTexture> targetTexture;

    // The tag that marks the camera main() returns.
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first camera in creation order that is enabled, on an object that is active in the
    // hierarchy and tagged "MainCamera"; null if none. The pointer is for use within one call.
    static Camera* main(core::Scene& scene);

    // Width over height (each side at least one pixel).
    static float aspectOf(glm::ivec2 screenSize);

    // World to camera: the inverse of the object's world position and rotation.
    glm::mat4 view() const;
    // Camera to clip space (see the class comment) for a view `aspect` wide per unit of height.
    glm::mat4 projection(float aspect) const;
    // projection(aspect of screenSize) * view().
    glm::mat4 viewProjection(glm::ivec2 screenSize) const;

    // The world point `depth` units in front of the camera, along its view direction, that shows
    // at `screenPixels`. At depth 0 a perspective camera gives its own position.
    glm::vec3 screenToWorld(glm::vec2 screenPixels, float depth, glm::ivec2 screenSize) const;
    // Where `world` shows: x and y in screen pixels, z its depth in world units in front of the
    // camera (negative behind it, where x and y of a perspective camera come out mirrored).
    glm::vec3 worldToScreen(const glm::vec3& world, glm::ivec2 screenSize) const;
    // Screen pixels to viewport units (the camera covers the whole screen).
    static glm::vec2 screenToViewport(glm::vec2 screenPixels, glm::ivec2 screenSize);
    // Viewport units to screen pixels.
    static glm::vec2 viewportToScreen(glm::vec2 viewport, glm::ivec2 screenSize);

    // Both warn about settings that make the view degenerate.
    void onCreate() override { reportBadSettings(); }
    void onEdited() override { reportBadSettings(); }

private:
    void reportBadSettings() const;
};

} // namespace platform::scene
