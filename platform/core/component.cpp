/*
 * Reaches the transform, scene and engine through the owning object, so these calls need a
 * component that is already attached.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform::core {

const TypeInfo& Component::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        t.updates = false;
        return t;
    }();
    return info;
}

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }
Engine& Component::engine() const { return m_object->scene().engine(); }

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_ending == Ending::None && m_object->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Told after the flag has changed, so isActiveAndEnabled already gives the new answer; setting
    // the same value again never gets here.
    engine().componentEnabledChanged(*this);
}

} // namespace platform::core
