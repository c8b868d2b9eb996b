// Camera shake: exactly none at zero gain, bounded by the amplitude, deterministic and smooth;
// the virtual camera adds it to the pose it hands the renderer and never moves a transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "component_data_fixture.h"
#include "platform/scene/camera_noise.h"
#include "platform/scene/virtual_camera.h"

namespace scene_data_test {
namespace {

using platform::scene::CameraNoise;
using platform::scene::VirtualCamera;

class CameraNoiseTest : public ComponentDataTest {
protected:
    // The scene was loaded empty by the base fixture, so no data file is involved. Amplitudes,
    // seed and base frequency keep their defaults until a test sets them.
    CameraNoise& noiseObject(const std::string& name, float amplitudeGain, float frequencyGain) {
        SceneObject& o = engine.scene().createObject(name);
        auto& n = o.add<CameraNoise>();
        n.amplitudeGain = amplitudeGain;
        n.frequencyGain = frequencyGain;
        return n;
    }
};

struct Gains {
    float amplitude, frequency;
};

class ZeroGainTest : public CameraNoiseTest, public ::testing::WithParamInterface<Gains> {};

TEST_P(ZeroGainTest, GivesExactlyNoOffset) {
    CameraNoise& n = noiseObject("vcam", GetParam().amplitude, GetParam().frequency);
    n.seed = 7;
    // Steps of 0.013 s over 20 s give about 1,540 samples, and the comparison is exact: an offset
    // that is merely tiny fails.
    for (double t = 0.0; t < 20.0; t += 0.013) {
        ASSERT_EQ(n.positionOffset(t), glm::vec3(0.0f)) << "at " << t;
        ASSERT_EQ(n.rotationOffset(t), glm::vec3(0.0f)) << "at " << t;
    }
}

// Either gain alone must stop the shake. With a frequency gain of 0 the noise may not freeze at
// some non-zero offset, which the last case would catch.
INSTANTIATE_TEST_SUITE_P(EitherOrBoth, ZeroGainTest, ::testing::Values(Gains{0, 0}, Gains{0, 3}, Gains{3, 0}));

TEST_F(CameraNoiseTest, StaysWithinTheAmplitudeAndUsesMuchOfIt) {
    CameraNoise& n = noiseObject("vcam", 3.0f, 3.0f);
    n.positionAmplitude = {0.25f, 0.5f, 0.1f};
    n.rotationAmplitude = {1.0f, 2.0f, 0.5f};
    // The limit on each axis is its amplitude times the amplitude gain, for example 0.25 * 3 =
    // 0.75 for position x. The frequency gain, also 3 here, does not enter into it.
    const glm::vec3 posBound = n.positionAmplitude * 3.0f, rotBound = n.rotationAmplitude * 3.0f;
    glm::vec3 posPeak(0.0f), rotPeak(0.0f);
    for (double t = 0.0; t < 60.0; t += 0.005) {
        glm::vec3 p = glm::abs(n.positionOffset(t)), r = glm::abs(n.rotationOffset(t));
        ASSERT_TRUE(glm::all(glm::lessThanEqual(p, posBound))) << "position at " << t;
        ASSERT_TRUE(glm::all(glm::lessThanEqual(r, rotBound))) << "rotation at " << t;
        // Peaks are gathered per axis over the whole minute, so the axes need not peak at the same
        // moment.
        posPeak = glm::max(posPeak, p);
        rotPeak = glm::max(rotPeak, r);
    }
    // Guards against noise that keeps the bound by hardly moving: position x must pass 0.75 * 0.4
    // = 0.3 at some time, and every other axis its own share.
    EXPECT_TRUE(glm::all(glm::greaterThan(posPeak, posBound * 0.4f))) << "a shake you can see";
    EXPECT_TRUE(glm::all(glm::greaterThan(rotPeak, rotBound * 0.4f)));
}

TEST_F(CameraNoiseTest, IsDeterministicPerSeedAndSmoothInTime) {
    CameraNoise& a = noiseObject("A", 1.0f, 1.0f);
    CameraNoise& b = noiseObject("B", 1.0f, 1.0f);
    CameraNoise& other = noiseObject("C", 1.0f, 1.0f);
    // A and B are separate objects with one seed, so equal offsets show that the shake depends on
    // seed and time and not on the object.
    a.seed = b.seed = 42;
    other.seed = 43;
    int differs = 0;
    float biggestStep = 0;
    for (double t = 0.0; t < 10.0; t += 0.001) {
        ASSERT_EQ(a.positionOffset(t), b.positionOffset(t));
        ASSERT_EQ(a.rotationOffset(t), b.rotationOffset(t));
        // Asking twice for the same time must give the same answer, so a query may not advance any
        // hidden state.
        ASSERT_EQ(a.positionOffset(t), a.positionOffset(t));
        // About 10,000 samples are taken. Requiring more than 9,000 to differ leaves room for
        // moments where the two curves happen to meet.
        if (a.positionOffset(t) != other.positionOffset(t)) ++differs;
        biggestStep = std::max(biggestStep, glm::length(a.positionOffset(t + 0.001) - a.positionOffset(t)));
    }
    EXPECT_GT(differs, 9000) << "another seed shakes differently";
    EXPECT_LT(biggestStep, 0.01f) << "no jumps between nearby times";
}

TEST_F(CameraNoiseTest, TheVirtualCameraAddsTheShakeAtRenderTimeWithoutMovingItsTransform) {
    CameraNoise& n = noiseObject("CM vcam", 3.0f, 3.0f);
    // The virtual camera goes on the noise's own object. Nothing links the two by hand, so the
    // pose has to find the noise there.
    SceneObject& rig = n.object();
    auto& vcam = rig.add<VirtualCamera>();
    rig.transform().setPosition({5.86f, 20, 400});
    rig.transform().setEulerAngles({30, 0, 0});
    // Read back from the transform instead of repeating the numbers, so the exact comparisons
    // below are free of Euler conversion rounding.
    const glm::vec3 position = rig.transform().position();
    const glm::quat rotation = rig.transform().rotation();

    for (int i = 0; i < 30; ++i) engine.runFrame(kStep);
    EXPECT_EQ(rig.transform().position(), position);
    EXPECT_EQ(rig.transform().rotation(), rotation);

    double now = engine.time().now();
    auto pose = vcam.cameraPose(now);
    // The offset is turned by the rig's rotation before it is added, so the shake runs along the
    // camera's own axes. With the 30 degree pitch, an offset along world axes would differ.
    EXPECT_NEAR(glm::distance(pose.position, position + rotation * n.positionOffset(now)), 0.0f, 1e-5f);
    EXPECT_GT(glm::distance(pose.position, position), 0.0f) << "the shake shows in the pose";
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(pose.rotation, rotation * n.rotationOffsetQuat(now))), 1.0f, 1e-6f);

    n.amplitudeGain = 0; // the shake's stop: the pose is the transform's again
    pose = vcam.cameraPose(now);
    EXPECT_EQ(pose.position, position);
    EXPECT_EQ(pose.rotation, rotation);

    // The gain goes back up first, so that the disabled flag alone can explain the missing shake.
    n.amplitudeGain = 3;
    n.setEnabled(false);
    EXPECT_EQ(vcam.cameraPose(now).position, position) << "a disabled noise adds nothing";
}

TEST_F(CameraNoiseTest, TheLiveVirtualCameraIsTheEnabledActiveOneOfHighestPriority) {
    auto add = [&](const std::string& name, int priority) -> VirtualCamera& {
        auto& v = engine.scene().createObject(name).add<VirtualCamera>();
        v.priority = priority;
        return v;
    };
    EXPECT_EQ(VirtualCamera::live(engine.scene()), nullptr);
    VirtualCamera& low = add("Low", 5);
    VirtualCamera& first = add("First", 10);
    add("Second", 10);
    VirtualCamera& high = add("High", 20);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &high);
    // No frame runs between these changes and the queries, so live() must reflect the current
    // state at once. An inactive object and a disabled component both drop out, which leaves First
    // and Second tied at 10.
    high.object().setActive(false);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &first) << "among equals the first made";
    first.setEnabled(false);
    engine.scene().find("Second")->setActive(false);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &low);
}

TEST_F(CameraNoiseTest, DataFilesSetTheGainsAndTheProfile) {
    SceneObject& o = loadOne("CameraNoise", {{"amplitudeGain", 0},
                                             {"frequencyGain", 0},
                                             {"seed", 9},
                                             {"positionAmplitude", {0.1, 0.2, 0.3}},
                                             {"rotationAmplitude", {1, 2, 3}},
                                             {"frequency", 2.5}});
    auto* n = o.get<CameraNoise>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->amplitudeGain, 0.0f);
    EXPECT_EQ(n->seed, 9);
    EXPECT_EQ(n->positionAmplitude, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(n->frequency, 2.5f);
    // The loaded amplitudes are not zero, so the zero offset comes from the loaded gains.
    EXPECT_EQ(n->positionOffset(1.5), glm::vec3(0.0f));
}

} // namespace
} // namespace scene_data_test
