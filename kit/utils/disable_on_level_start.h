// A drop-in behaviour that switches its own scene object off when the player starts the level, so
// any object can hide at that moment without code of its own. Nothing here switches it on again.
#pragma once

#include "platform/core/behaviour.h"

namespace Reusable::Utils {

class DisableOnLevelStart : public platform::core::Behaviour {
    SCENTSTACK_TYPE(DisableOnLevelStart)

public:
    // Subscribes on the first frame and again on every enable (so one event may call the
    // handler twice; the second call finds the object already off).
    void onStart() override;
    void onEnable() override;
    // Leaves one subscription; skipped when the hub is already gone.
    void onDisable() override;

private:
    void DisableSelf();
};

} // namespace Reusable::Utils
