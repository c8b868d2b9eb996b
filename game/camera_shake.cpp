/*
 * Raises the camera noise gains on request and leaves it to a delayed call to bring them back to
 * zero.
 */
#include "game/camera_shake.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(CameraShake, platform::core::Behaviour, "CameraShake")

void CameraShake::describe(platform::core::TypeBuilder<CameraShake>& t) {
    SCENTSTACK_FIELDS(t, vcam, noise);
    // Shake schedules the stop by this name, so the two strings must stay the same.
    t.op("StopNoise", &CameraShake::StopNoise);
}

void CameraShake::onStart() {
    vcam = object().get<platform::scene::VirtualCamera>();
    noise = object().get<platform::scene::CameraNoise>();
}

void CameraShake::Shake(float amplitudeGain, float frequencyGain, float stopTime) {
    noise->amplitudeGain = amplitudeGain;
    noise->frequencyGain = frequencyGain;
    invoke("StopNoise", stopTime);
}

void CameraShake::StopNoise() {
    noise->amplitudeGain = 0.0f;
    noise->frequencyGain = 0.0f;
}
