// Camera shakes: the noise gains go up at once and back to zero when the first pending stop runs.
#include "game/camera_shake.h"
#include "game/game_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/virtual_camera.h"

namespace game_test {
namespace {

class CameraShakeTest : public GameTest {
protected:
    CameraShakeTest() {
        auto& rig = engine().loadEmptyScene("Shake").createObject("CameraRig");
        vcam = &rig.add<platform::scene::VirtualCamera>();
        noise = &rig.add<platform::scene::CameraNoise>();
        shake = &rig.add<CameraShake>();
        frames(1);
        // A rig at rest: the noise profile is set, its gains are off.
        shake->StopNoise();
    }

    platform::scene::VirtualCamera* vcam = nullptr;
    platform::scene::CameraNoise* noise = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, TheFirstFrameFindsTheRigsVirtualCameraAndNoise) {
    EXPECT_EQ(shake->vcam.get(), vcam);
    EXPECT_EQ(shake->noise.get(), noise);
}

TEST_F(CameraShakeTest, AShakeSetsBothGainsAndStopsAfterItsStopTime) {
    shake->Shake(3.0f, 4.0f, 0.2f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 4.0f);
    frames(11); // 0.183 s
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.0f);
    frames(2); // 0.217 s
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 0.0f);
}

TEST_F(CameraShakeTest, ASecondShakeDoesNotPostponeTheFirstStop) {
    shake->Shake(3.0f, 3.0f, 0.2f);
    frames(6); // 0.1 s
    shake->Shake(5.0f, 6.0f, 0.2f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 5.0f);
    frames(5); // 0.183 s after the first
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 5.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 6.0f);
    frames(2); // 0.217 s after the first: its stop has ended the second shake after 0.1 s
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 0.0f);
    // The second stop still runs; a shake started in between is cut short by it.
    shake->Shake(2.0f, 2.0f, 1.0f);
    frames(6); // 0.317 s after the first
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
}

} // namespace
} // namespace game_test
