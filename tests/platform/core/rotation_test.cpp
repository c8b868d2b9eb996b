// The rotation convention (R = Ry * Rx * Rz, degrees; a positive turn about y takes +z towards
// +x) and the Euler helpers' round trips, gimbal lock included.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/rotation.h"

namespace core_test {
namespace {

using platform::core::angleAxis;
using platform::core::eulerFromQuat;
using platform::core::quatFromAxisAngle;
using platform::core::quatFromEuler;
using platform::core::slerp;
using platform::core::wrapDegrees;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance) << "got (" << actual.x << ", " << actual.y << ", "
                                                                  << actual.z << "), want (" << expected.x << ", "
                                                                  << expected.y << ", " << expected.z << ")";
}

// Distance between two angles on the circle, in degrees.
float angleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// Same rotation (q and -q are the same rotation).
void expectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct TurnCase {
    glm::vec3 euler;
    glm::vec3 in;
    glm::vec3 out;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

class RotationConventionTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotationConventionTest, TurnsVectorsAsTheWorldAxesSay) {
    const auto& c = GetParam();
    expectNear(quatFromEuler(c.euler) * c.in, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Core, RotationConventionTest,
    ::testing::Values(TurnCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // positive y: +z towards +x
                      TurnCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // positive z: +x towards +y
                      TurnCase{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // positive x: +y towards +z
                      TurnCase{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}, // x applies before y
                      TurnCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}, // z applies before y
                      TurnCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}  // z applies before x
                      ));

TEST(RotationTest, QuatFromEulerIsRyTimesRxTimesRz) {
    for (const glm::vec3 d : {glm::vec3(30, 45, 60), glm::vec3(-10, 200, 75), glm::vec3(90, 30, 20)}) {
        const glm::vec3 r = glm::radians(d);
        const glm::mat4 expected = glm::rotate(glm::mat4(1), r.y, {0, 1, 0}) * glm::rotate(glm::mat4(1), r.x, {1, 0, 0}) *
                                   glm::rotate(glm::mat4(1), r.z, {0, 0, 1});
        const glm::mat3 actual = glm::mat3_cast(quatFromEuler(d));
        for (int col = 0; col < 3; ++col) expectNear(actual[col], glm::vec3(expected[col]));
    }
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 expected; // the canonical angles read back: x in [-90, 90] (as [0, 360)), z = 0 at gimbal lock
};

void PrintTo(const EulerCase& c, std::ostream* os) { *os << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")"; }

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTripTest, ReadsBackTheSameRotationInCanonicalAngles) {
    const auto& c = GetParam();
    const glm::vec3 out = eulerFromQuat(quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
        EXPECT_LT(angleGap(out[i], c.expected[i]), 0.01f)
            << "axis " << i << ": got " << out[i] << ", want " << c.expected[i];
    }
    expectSameRotation(quatFromEuler(out), quatFromEuler(c.in));
}

INSTANTIATE_TEST_SUITE_P(Core, EulerRoundTripTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},             //
                                           EulerCase{{30, 45, 60}, {30, 45, 60}},       //
                                           EulerCase{{-30, -45, -60}, {330, 315, 300}}, //
                                           EulerCase{{10, 200, 300}, {10, 200, 300}},   //
                                           EulerCase{{89.5f, 10, 20}, {89.5f, 10, 20}}, //
                                           EulerCase{{-80, 170, -170}, {280, 170, 190}},
                                           EulerCase{{0, 360, 0}, {0, 0, 0}},
                                           EulerCase{{120, 0, 0}, {60, 180, 180}}, // x beyond 90 reads back flipped
                                           EulerCase{{90, 30, 0}, {90, 30, 0}},    // gimbal lock: z folds into y
                                           EulerCase{{90, 30, 20}, {90, 10, 0}},
                                           EulerCase{{-90, 30, 20}, {270, 50, 0}}));

TEST(RotationTest, WrapDegreesKeepsTheHalfOpenRange) {
    const std::pair<float, float> cases[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-360, 0}, {359.5f, 359.5f}, {-1e-6f, 0}};
    for (const auto& [in, out] : cases) {
        const float w = wrapDegrees(in);
        EXPECT_GE(w, 0.0f) << in;
        EXPECT_LT(w, 360.0f) << in;
        EXPECT_LT(angleGap(w, out), 1e-4f) << in;
    }
}

TEST(RotationTest, AxisAngleNeedsNoUnitAxis) {
    expectSameRotation(quatFromAxisAngle({0, 2, 0}, 90), quatFromEuler({0, 90, 0}));
    expectSameRotation(quatFromAxisAngle({-3, 0, 0}, 30), quatFromEuler({-30, 0, 0}));
}

TEST(RotationTest, AngleAxisTurnsByRadiansAboutAUnitAxis) {
    const glm::quat q = angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    expectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    expectSameRotation(angleAxis(glm::radians(-40.0f), glm::vec3(0, 1, 0)), quatFromEuler({0, -40, 0}));
}

TEST(RotationTest, SlerpTurnsEvenlyAlongTheShorterArc) {
    const glm::quat from = quatFromEuler({0, 10, 0});
    const glm::quat to = quatFromEuler({0, 100, 0});
    struct Step {
        float t;
        float degrees;
    };
    for (const Step s : {Step{0.0f, 10}, Step{0.25f, 32.5f}, Step{0.5f, 55}, Step{1.0f, 100}}) {
        const glm::quat q = slerp(from, to, s.t);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << s.t;
        expectSameRotation(q, quatFromEuler({0, s.degrees, 0}));
    }
    // -to is the same rotation: the blend still takes the 90-degree arc, not the 270-degree one.
    expectSameRotation(slerp(from, -to, 0.5f), quatFromEuler({0, 55, 0}));
    // From 350 to 10 degrees the short way passes 0, not 180.
    expectSameRotation(slerp(quatFromEuler({0, 350, 0}), quatFromEuler({0, 10, 0}), 0.5f), glm::quat(1, 0, 0, 0));
    // Two rotations a hair apart blend linearly, without dividing by a vanishing sine.
    const glm::quat near = quatFromEuler({0, 10.00001f, 0});
    const glm::quat mid = slerp(from, near, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w) && std::isfinite(mid.y));
    expectSameRotation(mid, from);
}

} // namespace
} // namespace core_test
