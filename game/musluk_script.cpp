#include "game/musluk_script.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

SCENTSTACK_REGISTER(MuslukScript, platform::core::Behaviour, "MuslukScript")

void MuslukScript::describe(platform::core::TypeBuilder<MuslukScript>& t) { SCENTSTACK_FIELDS(t, Timer); }

void MuslukScript::onUpdate() {
    // A drop that has landed this frame is gone at the frame's end; a copy made now would carry
    // the chain on for ever.
    if (object().destroyRequested()) return;
    Timer -= time().frameTime();
    if (Timer > 0.0f) return;

    platform::core::SceneObject& drop = engine().copy(object(), {transform().position(), transform().rotation()});
    if (auto* body = drop.get<platform::physics::RigidBody>()) {
        body->useGravity = true;
        // Each link falls from rest where the one before it is now, so the links spread into a stream.
        body->velocity = glm::vec3(0.0f);
    } else if (!m_reportedNoBody) {
        log().warning("MuslukScript on \"" + object().path() + "\": no RigidBody on the drop; its copies do not fall");
        m_reportedNoBody = true;
    }
    if (auto* copied = drop.get<MuslukScript>()) copied->m_reportedNoBody = m_reportedNoBody;
    Timer = kInterval;
}

void MuslukScript::onTriggerBegin(platform::physics::Collider& other) {
    const auto& tag = other.object().tag();
    if (tag == "Perfume" || tag == "Platform") engine().destroy(object());
}
