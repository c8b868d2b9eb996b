/*
 * Plays one kind of haptic per method through a shared helper, which looks the haptics service up
 * on the engine at each call, so no state is held between calls. The methods are also registered
 * as named operations.
 */
#include "kit/singleton/haptic.h"

#include "platform/core/type_builder.h"
#include "platform/services/haptics_service.h"

namespace Reusable::Singleton {

namespace {
// Uses platformFeedback(), whereas LevelCanvasManager plays its end-screen haptics through the
// same service's library().
void trigger(const platform::core::Component& c, platform::services::HapticKind kind) {
    c.engine().service<platform::services::HapticsService>().platformFeedback().play(kind);
}
} // namespace

using platform::services::HapticKind;

void Haptic::Warning() { trigger(*this, HapticKind::Warning); }
void Haptic::Failure() { trigger(*this, HapticKind::Failure); }
void Haptic::Success() { trigger(*this, HapticKind::Success); }
void Haptic::Light() { trigger(*this, HapticKind::LightImpact); }
void Haptic::Medium() { trigger(*this, HapticKind::MediumImpact); }
void Haptic::Heavy() { trigger(*this, HapticKind::HeavyImpact); }

} // namespace Reusable::Singleton

SCENTSTACK_REGISTER(Reusable::Singleton::Haptic, platform::core::Behaviour, "Haptic")

void Reusable::Singleton::Haptic::describe(platform::core::TypeBuilder<Haptic>& t) {
    // The strings are separate from the C++ names, so a renamed method can keep its operation
    // name.
    t.op("Warning", &Haptic::Warning)
        .op("Failure", &Haptic::Failure)
        .op("Success", &Haptic::Success)
        .op("Light", &Haptic::Light)
        .op("Medium", &Haptic::Medium)
        .op("Heavy", &Haptic::Heavy);
}
