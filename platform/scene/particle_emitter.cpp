/*
 * Simulates the particles on the CPU in world space. onEnable sizes the pool, seeds m_rng and
 * emits the burst; after that onUpdate passes the frame time to step, which ages and moves the
 * live particles before it emits new ones, so a newcomer first moves on the next step. Every
 * random draw advances the single m_rng, so adding or removing a random01 call changes the
 * particles that follow.
 */
#include "platform/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/det_math.h"
#include "platform/core/time.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::scene::ParticleEmitter, platform::core::Component, "ParticleEmitter")

namespace platform::scene {

void ParticleEmitter::describe(core::TypeBuilder<ParticleEmitter>& t) {
    SCENTSTACK_FIELDS(t, maxParticles, rate, burst, lifetime, speed, spread, area, gravity, drag, size, spinSpeed, colors,
                      seed);
}

float ParticleEmitter::random01() {
    // xorshift32: small, fast and the emitter's own.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The top 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to 1.
    return static_cast<float>(m_rng >> 8) / 16777216.0f;
}

glm::vec3 ParticleEmitter::emitDirection() {
    // At spread 0 cosTheta stays 1 and particles fly straight up; at 180 it runs from 1 down
    // towards -1, the whole sphere.
    const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // Uniform over the spherical cap within `cone` of up.
    const float cosTheta = 1.0f - random01() * (1.0f - core::detmath::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * random01();
    const glm::vec3 local(sinTheta * core::detmath::cos(phi), cosTheta, sinTheta * core::detmath::sin(phi));
    return transform().rotation() * local;
}

void ParticleEmitter::emit(int count) {
    // m_alive never outgrows m_pool, so this cannot wrap; before the first enable both are 0 and
    // nothing is emitted.
    const size_t room = m_pool - m_alive.size();
    const size_t n = std::min(room, static_cast<size_t>(std::max(count, 0)));
    const glm::vec3 centre = transform().position();
    const glm::quat turn = transform().rotation();
    for (size_t i = 0; i < n; ++i) {
        Particle p;
        const glm::vec3 offset = (glm::vec3(random01(), random01(), random01()) - 0.5f) * area;
        p.position = centre + turn * offset;
        p.velocity = emitDirection() * speed * (0.6f + 0.4f * random01());
        // The small z term keeps the vector from being zero, which cannot be normalized, when all
        // three draws are 0.5.
        p.spinAxis = glm::normalize(glm::vec3(random01(), random01(), random01()) - 0.5f + glm::vec3(0.0f, 0.0f, 1e-3f));
        p.angle = glm::two_pi<float>() * random01();
        p.spin = spinSpeed * (random01() * 2.0f - 1.0f);
        p.lifetime = (std::isfinite(lifetime) ? std::max(lifetime, 0.0f) : 0.0f) * (0.6f + 0.4f * random01());
        p.size = size * (0.7f + 0.3f * random01());
        p.colorIndex = colors.empty() ? 0 : static_cast<uint16_t>(std::min<size_t>(colors.size() - 1, size_t(random01() * colors.size())));
        m_alive.push_back(p); // within the reserved pool: never allocates
    }
}

void ParticleEmitter::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const float keep = std::isfinite(drag) ? core::detmath::exp(-std::max(drag, 0.0f) * dt) : 1.0f;
    for (size_t i = 0; i < m_alive.size();) {
        Particle& p = m_alive[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that the moved one is aged in
            // this step too.
            p = m_alive.back();
            m_alive.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
    // Held to the pool's size, so an absurd rate (or one that is not a number) cannot overflow.
    const float perSecond = std::isfinite(rate) ? std::max(rate, 0.0f) : 0.0f;
    m_owed = std::min(m_owed + perSecond * dt, static_cast<float>(m_pool) + 1.0f);
    // Whole particles are emitted and the fraction carried over: rate 60 with dt 0.025 owes 1.5,
    // so 1 goes out and 0.5 waits. Those that find no room are dropped, not owed again.
    const int due = static_cast<int>(m_owed);
    m_owed -= static_cast<float>(due);
    emit(due);
}

void ParticleEmitter::onEnable() {
    m_alive.clear();
    m_pool = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles));
    m_alive.reserve(m_pool);
    m_owed = 0.0f;
    // Zero would stop xorshift for good.
    m_rng = static_cast<uint32_t>(seed) * 2654435761u + 0x9E3779B9u;
    if (m_rng == 0) m_rng = 1;
    emit(burst);
}

void ParticleEmitter::onDisable() {
    m_alive.clear();
    m_owed = 0.0f;
}

void ParticleEmitter::onUpdate() { step(engine().time().frameTime()); }

} // namespace platform::scene
