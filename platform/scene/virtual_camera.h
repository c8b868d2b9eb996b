// The camera rig's virtual camera: an object whose pose the main camera takes at render time,
// with the shake of a camera noise on the same object added on top. Game code moves the rig;
// the renderer reads cameraPose() and never writes a transform back.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace platform::core {
class Scene;
}

namespace platform::scene {

class CameraNoise;

// A world position and rotation for the camera to render from.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class VirtualCamera : public core::Component {
    SCENTSTACK_TYPE(VirtualCamera)

public:
    static void describe(core::TypeBuilder<VirtualCamera>& t);

    // Among several live virtual cameras the highest priority drives the main camera.
    int priority = 10;

    // The enabled virtual camera on an object active in the hierarchy with the highest priority
    // (the first in creation order among equals); null if none. For use within one call.
    static VirtualCamera* live(core::Scene& scene);

    // The camera noise on this object if it is enabled, else null. For use within one call.
    const CameraNoise* noise() const;

    // This object's world pose at `time` seconds with the noise's offset added on its own axes
    // (position offset turned by the world rotation, rotation offset applied in camera space).
    // Reads only: the transform is never changed.
    CameraPose cameraPose(double time) const;
};

} // namespace platform::scene
