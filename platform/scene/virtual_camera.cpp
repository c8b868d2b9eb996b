/*
 * Picks the virtual camera to render from and computes its pose with any enabled noise added,
 * leaving the transform untouched.
 */
#include "platform/scene/virtual_camera.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/camera_noise.h"

SCENTSTACK_REGISTER(platform::scene::VirtualCamera, platform::core::Component, "VirtualCamera")

namespace platform::scene {

void VirtualCamera::describe(core::TypeBuilder<VirtualCamera>& t) { SCENTSTACK_FIELDS(t, priority); }

VirtualCamera* VirtualCamera::live(core::Scene& scene) {
    VirtualCamera* best = nullptr;
    // The strict comparison lets the earlier camera keep its place on a tie; priorities 10, 20, 20
    // select the second.
    for (VirtualCamera& vcam : scene.each<VirtualCamera>())
        if (!best || vcam.priority > best->priority) best = &vcam;
    return best;
}

const CameraNoise* VirtualCamera::noise() const {
    const CameraNoise* n = object().get<CameraNoise>();
    return n && n->enabled() ? n : nullptr;
}

CameraPose VirtualCamera::cameraPose(double time) const {
    const core::Transform& t = transform();
    CameraPose pose{t.position(), t.rotation()};
    if (const CameraNoise* n = noise()) {
        // Position goes first because it needs the unshaken rotation; reversing these lines would
        // turn the offset by the shake as well.
        pose.position += pose.rotation * n->positionOffset(time);
        pose.rotation = pose.rotation * n->rotationOffsetQuat(time);
    }
    return pose;
}

} // namespace platform::scene
