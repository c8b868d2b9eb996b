#include "game/camera_shake.h"

#include "platform/core/scene_object.h"

SCENTSTACK_REGISTER(CameraShake, platform::core::Behaviour, "CameraShake")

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
