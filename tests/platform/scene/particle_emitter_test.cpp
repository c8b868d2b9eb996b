// The particle emitter: loaded from a data file, it bursts when switched on, emits at its rate
// within its pool without allocating, moves and ends its particles with the frame time, and
// keeps to its own random sequence.
#include "platform/scene/component_data_fixture.h"

#include <limits>

#include "platform/core/scene_object.h"
#include "platform/scene/particle_emitter.h"

namespace scene_data_test {
namespace {

using platform::scene::Particle;
using platform::scene::ParticleEmitter;

// Tests either run whole engine frames with stepFrames or call step on the emitter directly, when
// nothing else in the engine should matter.
class ParticleEmitterTest : public ComponentDataTest {
protected:
    // At 60 frames a second, 60 calls make one second of emission.
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine.runFixedFrame(60.0);
    }
};

// A lifetime of 100 outlasts the three seconds run here, so no particle ends and the counts only
// grow: 10 from the burst, 10 + 30 = 40 after one second, then 40 + 60 = 100 wanted, cut to the
// pool of 50.
TEST_F(ParticleEmitterTest, ItBurstsWhenSwitchedOnAndEmitsAtItsRateWithinItsPool) {
    SceneObject& o = loadOne("ParticleEmitter", {{"burst", 10}, {"rate", 30}, {"lifetime", 100}, {"maxParticles", 50},
                                                  {"colors", {"#FF0000", "#00FF00"}}});
    auto& e = *o.get<ParticleEmitter>();
    EXPECT_EQ(e.colors.size(), 2u);
    EXPECT_EQ(e.particles().size(), 10u) << "the burst";
    const Particle* pool = e.particles().data();
    stepFrames(60);
    // One particle of slack allows for rounding as fractions of a particle add up from frame to
    // frame.
    EXPECT_NEAR(static_cast<int>(e.particles().size()), 40, 1) << "30 a second on top of the burst";
    stepFrames(120);
    EXPECT_EQ(e.particles().size(), 50u) << "never more than the pool";
    EXPECT_EQ(e.particles().data(), pool) << "the pool was never reallocated";
    for (const auto& p : e.particles()) EXPECT_LT(p.colorIndex, 2);
}

TEST_F(ParticleEmitterTest, ParticlesFlyUpFallBackAndEndWithTheirLifetime) {
    SceneObject& o = loadOne("ParticleEmitter", {{"burst", 20}, {"rate", 0}, {"lifetime", 2.0}, {"spread", 0},
                                                  {"area", {0, 0, 0}}, {"speed", 10}});
    // Loading has already fired a burst from the old position. Switching off clears it, and
    // switching on fires another from y = 5.
    o.transform().setPosition({0, 5, 0});
    auto& e = *o.get<ParticleEmitter>();
    o.setActive(false);
    o.setActive(true); // the burst from the new position
    ASSERT_EQ(e.particles().size(), 20u);
    // The step counts depend on the lifetime of 2: the first 66 steps must end before it, and all
    // 136 must outlast it.
    for (int i = 0; i < 6; ++i) e.step(kStep);
    for (const auto& p : e.particles()) {
        EXPECT_GT(p.position.y, 5.0f) << "flung up";
        EXPECT_NEAR(p.position.x, 0.0f, 1e-4f) << "a spread of 0 is straight up";
    }
    for (int i = 0; i < 60; ++i) e.step(kStep);
    // Without this check the loop below would pass on an empty pool.
    ASSERT_FALSE(e.particles().empty());
    for (const auto& p : e.particles()) EXPECT_LT(p.velocity.y, 0.0f) << "gravity turns them";
    for (int i = 0; i < 70; ++i) e.step(kStep);
    EXPECT_TRUE(e.particles().empty()) << "every particle lives at most its lifetime";
}

TEST_F(ParticleEmitterTest, SwitchedOffItClearsAndStopsAndItLeavesTheGamesRandomnessAlone) {
    SceneObject& o = loadOne("ParticleEmitter", {{"seed", 7}});
    auto& e = *o.get<ParticleEmitter>();
    // The reference is the first draw after seed 3 in an engine without an emitter. Any draw the
    // emitter took from the game's sequence would shift the value compared below.
    const float gameDraw = [&] {
        Engine other;
        other.random().reseed(3);
        return other.random().value();
    }();
    engine.random().reseed(3);
    stepFrames(30);
    EXPECT_FLOAT_EQ(engine.random().value(), gameDraw) << "the emitter drew nothing from the game's sequence";
    o.setActive(false);
    EXPECT_TRUE(e.particles().empty());
    stepFrames(30);
    EXPECT_TRUE(e.particles().empty()) << "an inactive emitter emits nothing";
    // The same seed gives the same confetti each time it is switched on.
    o.setActive(true);
    // Read before any step, so the position comes from the seeded burst alone and can be compared
    // exactly.
    const glm::vec3 once = e.particles().front().position;
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(e.particles().front().position, once);
    e.seed = 8;
    o.setActive(false);
    o.setActive(true);
    EXPECT_NE(e.particles().front().position, once) << "another seed, other confetti";
}

TEST_F(ParticleEmitterTest, FieldsThatAreNotNumbersOrAbsurdEmitNothingWrong) {
    SceneObject& o = loadOne("ParticleEmitter", {{"burst", 5}, {"maxParticles", 100000}});
    auto& e = *o.get<ParticleEmitter>();
    // One step at this rate asks for far more particles than an int can count, yet the pool must
    // end exactly at its cap, which also overrides the 100000 from the data.
    e.rate = 1e30f;
    e.step(kStep);
    EXPECT_EQ(e.particles().size(), static_cast<size_t>(ParticleEmitter::kMaxParticles)) << "the pool is capped";
    // With the pool already full, a rate that is not a number must add nothing and an endless
    // lifetime must remove nothing.
    e.rate = std::numeric_limits<float>::quiet_NaN();
    e.lifetime = std::numeric_limits<float>::infinity();
    e.step(kStep);
    EXPECT_EQ(e.particles().size(), static_cast<size_t>(ParticleEmitter::kMaxParticles));
    // The new limit is tried by switching off and on, so the burst of 5 must yield nothing as
    // well.
    e.maxParticles = -3;
    o.setActive(false);
    o.setActive(true);
    e.step(kStep);
    EXPECT_TRUE(e.particles().empty()) << "a pool of none";
}

} // namespace
} // namespace scene_data_test
