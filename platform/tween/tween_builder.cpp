/*
 * Sets options on a started tween by writing straight into its pooled record. Each setter looks
 * the record up again by handle and returns the builder, so calls chain; once the tween has ended
 * the lookup gives null and nothing is written.
 */
#include "platform/tween/tween_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/component.h"
#include "platform/tween/tween_system.h"

namespace platform::tween {

Tween* TweenBuilder::record() const { return m_system->find(m_handle); }

TweenBuilder& TweenBuilder::ease(Ease curve) {
    if (Tween* t = record()) t->curve = curve;
    return *this;
}

// Matters only until the tween has begun: after that the system no longer reads the delay.
TweenBuilder& TweenBuilder::delay(float seconds) {
    if (Tween* t = record()) t->delay = seconds > 0.0f ? seconds : 0.0f; // NaN counts as no delay
    return *this;
}

TweenBuilder& TweenBuilder::pingPong(int count) {
    if (Tween* t = record()) {
        // Two legs per round trip; the current leg is not counted in legsLeft.
        constexpr int kMaxRoundTrips = std::numeric_limits<int>::max() / 2;
        // A count of 1 leaves 1 leg after the current one, a count of 3 leaves 5. The cap keeps
        // the doubling within int.
        t->legsLeft = count < 0 ? -1 : (count == 0 ? 0 : 2 * std::min(count, kMaxRoundTrips) - 1);
    }
    return *this;
}

TweenBuilder& TweenBuilder::onUpdate(std::function<void(float)> callback) {
    if (Tween* t = record()) t->onUpdate = std::move(callback);
    return *this;
}

TweenBuilder& TweenBuilder::onComplete(std::function<void()> callback) {
    if (Tween* t = record()) t->onComplete = std::move(callback);
    return *this;
}

TweenBuilder& TweenBuilder::owner(core::Component& component) {
    if (Tween* t = record()) {
        t->owner = core::Ref<core::Component>(&component);
        // Lets the system tell an owner that was destroyed from one that was never set.
        t->hasOwner = true;
    }
    return *this;
}

TweenBuilder& TweenBuilder::whilePaused() {
    if (Tween* t = record()) t->whilePaused = true;
    return *this;
}

} // namespace platform::tween
