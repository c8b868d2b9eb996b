#include "game/musluk_script.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

SCENTSTACK_REGISTER(MuslukScript, platform::core::Behaviour, "MuslukScript")

void MuslukScript::describe(platform::core::TypeBuilder<MuslukScript>& t) { SCENTSTACK_FIELDS(t, Timer, Lifetime); }

void MuslukScript::onCreate() {
    // A stream is dozens of overlapping drops: pairing them with one another would cost a contact
    // test for every two of them, every step, and mean nothing.
    constexpr uint32_t bit = 1u << kDropLayer;
    for (const auto& c : object().components())
        if (auto* collider = dynamic_cast<platform::physics::Collider*>(c.get())) {
            collider->setLayer(kDropLayer);
            collider->setIgnoreLayers(collider->ignoreLayers() | bit);
        }
}

void MuslukScript::onUpdate() {
    // A drop that has landed this frame is gone at the frame's end; a copy made now would carry
    // the chain on for ever.
    if (object().destroyRequested()) return;
    const double dt = time().frameSeconds();
    if (m_copy) {
        m_age += dt;
        if (m_age + platform::core::Time::kEpsilon >= Lifetime) {
            engine().destroy(object());
            return;
        }
    }
    m_countdown.add(Timer, -dt);
    if (!m_countdown.atOrBelow(Timer, 0.0)) return;

    // What the countdown ran past its end by carries over, so the links keep their 1/60 s beat.
    // (An editor countdown set far below 0 starts at once and carries no more than a frame.)
    const double over = std::max(m_countdown.value(Timer), -dt);
    if (m_copy && m_linkDue) {
        // The next link of this copy's stream, while the stream is still growing.
        const double streamAge = m_streamAge + m_age;
        if (streamAge + platform::core::Time::kEpsilon < kStreamSeconds) makeCopy(kLinkInterval + over, streamAge);
        m_linkDue = false;
    } else {
        makeCopy(kLinkInterval + over, 0.0); // a new stream
    }
    m_countdown.set(Timer, kInterval + over);
}

void MuslukScript::makeCopy(double timer, double streamAge) {
    platform::core::SceneObject& drop = engine().copy(object(), {transform().position(), transform().rotation()});
    if (auto* body = drop.get<platform::physics::RigidBody>()) {
        body->useGravity = true;
        // Each link falls from rest where the one before it is now, so the links spread into a stream.
        body->velocity = glm::vec3(0.0f);
    } else if (!m_reportedNoBody) {
        log().warning("MuslukScript on \"" + object().path() + "\": no RigidBody on the drop; its copies do not fall");
        m_reportedNoBody = true;
    }
    if (auto* copied = drop.get<MuslukScript>()) {
        copied->m_reportedNoBody = m_reportedNoBody;
        copied->m_copy = true;
        copied->m_linkDue = true;
        copied->m_streamAge = streamAge;
        copied->m_countdown.set(copied->Timer, timer);
    }
}

void MuslukScript::onTriggerBegin(platform::physics::Collider& other) {
    const auto& tag = other.object().tag();
    if (tag == "Perfume" || tag == "Platform") engine().destroy(object());
}
