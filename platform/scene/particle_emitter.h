// A particle emitter: confetti and the like. While its object is active it emits particles at a
// rate (and a burst when switched on) from a box around its object, flings them up within a cone,
// lets gravity and drag pull them and spins them until their lifetime ends. The renderer draws
// each live particle as a small lit card of one of the colours. The pool is made when the
// emitter is enabled; from then on nothing is allocated. Its own random sequence (from `seed`)
// keeps the game's randomness untouched, so levels play the same with or without confetti.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/rotation.h"

namespace platform::scene {

struct Particle {
    glm::vec3 position{0.0f}; // world
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;    // radians about spinAxis
    float spin = 0.0f;     // radians per second
    float age = 0.0f;      // seconds since it was emitted
    float lifetime = 0.0f; // seconds it lives
    float size = 0.0f;     // world units, the card's long side
    uint16_t colorIndex = 0;
    // The particle's orientation now.
    glm::quat rotation() const { return core::angleAxis(angle, spinAxis); }
};

class ParticleEmitter : public core::Component {
    SCENTSTACK_TYPE(ParticleEmitter)

public:
    static void describe(core::TypeBuilder<ParticleEmitter>& t);

    // Most particles alive at once (the pool's size, 0..kMaxParticles).
    static constexpr int kMaxParticles = 4096;
    int maxParticles = 200;
    float rate = 60.0f;       // particles per second while active
    int burst = 60;           // particles emitted at once when switched on
    float lifetime = 2.5f;    // seconds; each particle lives 0.6..1 of this
    float speed = 8.0f;       // world units per second at emission; each 0.6..1 of this
    float spread = 35.0f;     // degrees off the object's up the particles fly, 0..180
    glm::vec3 area{1.0f, 0.0f, 0.0f}; // world-unit size of the box around the object they start in
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    float drag = 1.2f;        // velocity lost per second, proportionally (confetti flutters)
    float size = 0.25f;       // the card's long side, world units; each 0.7..1 of this
    float spinSpeed = 8.0f;   // radians per second at most
    // Each particle takes one; empty: white.
    std::vector<core::Color> colors{{0.95f, 0.26f, 0.42f, 1.0f}, {1.0f, 0.80f, 0.20f, 1.0f}, {0.25f, 0.70f, 0.95f, 1.0f},
                                    {0.40f, 0.85f, 0.45f, 1.0f}, {0.75f, 0.45f, 0.95f, 1.0f}};
    int seed = 1;

    // The particles alive, in no particular order; valid until the next step.
    const std::vector<Particle>& particles() const { return m_alive; }
    // Moves every particle on by `dt` seconds, ends those past their lifetime and emits what the
    // rate asks for. Allocation free. Called from onUpdate with the frame time.
    void step(float dt);
    // Emits `count` particles now (as many as the pool has room for).
    void emit(int count);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    float random01();
    glm::vec3 emitDirection();

    std::vector<Particle> m_alive;
    size_t m_pool = 0; // particles the pool holds, fixed when the emitter is enabled
    float m_owed = 0.0f; // fraction of a particle the rate has promised
    uint32_t m_rng = 1;
};

} // namespace platform::scene
