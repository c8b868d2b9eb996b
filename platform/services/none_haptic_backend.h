// The haptics back end of a machine without any vibration device: every pattern is dropped.
#pragma once

#include "platform/services/haptic_backend.h"

namespace platform::services {

class NoneHapticBackend : public HapticBackend {
public:
    // Does nothing.
    void play(const HapticEvent&) override {}
};

} // namespace platform::services
