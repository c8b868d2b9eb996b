// Short camera shakes: turns the camera rig's noise up and schedules it back to silence.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/virtual_camera.h"

class CameraShake : public platform::core::Behaviour {
    SCENTSTACK_TYPE(CameraShake)

public:
    platform::core::Ref<platform::scene::VirtualCamera> vcam;
    platform::core::Ref<platform::scene::CameraNoise> noise;

    void onStart() override;
    // Sets the noise gains and stops them after `stopTime` seconds; earlier stops still run.
    void Shake(float amplitudeGain, float frequencyGain, float stopTime);
    void StopNoise();

    static void describe(platform::core::TypeBuilder<CameraShake>& t);
};
