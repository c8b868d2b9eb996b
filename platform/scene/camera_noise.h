// Camera shake: a smooth, deterministic noise that the renderer adds to the camera's pose at
// render time. It never moves a transform, so game code that positions the camera (or tweens it)
// is never fought, and a run replays the same shake from the same seed.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace platform::scene {

class CameraNoise : public core::Component {
    SCENTSTACK_TYPE(CameraNoise)

public:
    static void describe(core::TypeBuilder<CameraNoise>& t);

    // Multipliers on the profile below; game code writes them to start and stop a shake. With
    // either one at 0 there is no shake at all.
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // Picks the noise pattern; two cameras with different seeds shake differently.
    int seed = 0;

    // The profile: the largest offset on each of the camera's own axes at gain 1 (world units),
    // the largest turn about each of them (degrees), and the noise's cycles per second.
    glm::vec3 positionAmplitude{0.25f, 0.25f, 0.0f};
    glm::vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};
    float frequency = 1.0f;

    // Offset along the camera's own x, y, z at `time` seconds; each component lies within
    // ±|positionAmplitude × amplitudeGain|. A pure function of the fields and `time`.
    glm::vec3 positionOffset(double time) const;
    // Turn about the camera's own x, y, z at `time`, in degrees, within ±|rotationAmplitude ×
    // amplitudeGain|. A pure function of the fields and `time`.
    glm::vec3 rotationOffset(double time) const;
    // rotationOffset as a rotation (Euler order z, x, y, like every Euler angle in the engine).
    glm::quat rotationOffsetQuat(double time) const;
};

} // namespace platform::scene
