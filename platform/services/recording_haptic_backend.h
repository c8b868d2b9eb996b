// A haptics back end that only remembers what was played: for tests, headless runs and the
// state dump.
#pragma once

#include <vector>

#include "platform/services/haptic_backend.h"

namespace platform::services {

class RecordingHapticBackend : public HapticBackend {
public:
    RecordingHapticBackend();

    // Appends the event to the recording.
    void play(const HapticEvent& event) override;
    // Every event so far, oldest first; the view is valid until the next play() or clear().
    std::span<const HapticEvent> recorded() const override { return m_events; }
    const std::vector<HapticEvent>& events() const { return m_events; }
    // Forgets every event (tests that check one call at a time).
    void clear() { m_events.clear(); }

private:
    std::vector<HapticEvent> m_events;
};

} // namespace platform::services
