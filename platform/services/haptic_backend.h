// What a haptics back end is given to play: the device side (a recorder, a controller's rumble,
// nothing) behind both haptics front ends.
#pragma once

#include <cstdint>
#include <span>

#include "platform/services/haptic_kind.h"

namespace platform::services {

struct HapticEvent {
    HapticKind kind = HapticKind::LightImpact;
    HapticSource source = HapticSource::Library;
    uint64_t frame = 0; // Time::frameIndex() when it was played (from 0)
};

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    // Plays one pattern now; must not throw (a device that fails stays silent).
    virtual void play(const HapticEvent& event) = 0;
    // Every event played so far, oldest first, for back ends that keep them (empty otherwise).
    virtual std::span<const HapticEvent> recorded() const { return {}; }
};

} // namespace platform::services
