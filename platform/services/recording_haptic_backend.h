// A haptics back end that only remembers what was played: for tests, headless runs and the
// state dump. It keeps the most recent kKeptEvents, so a long session's memory stays flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/services/haptic_backend.h"

namespace platform::services {

class RecordingHapticBackend : public HapticBackend {
public:
    // Events kept for tests and the state dump; a level plays a few dozen.
    static constexpr std::size_t kKeptEvents = 300;

    RecordingHapticBackend();

    // Appends the event to the recording, dropping the oldest once kKeptEvents are kept. Never
    // allocates.
    void play(const HapticEvent& event) override;
    // The most recent events (at most kKeptEvents), oldest first; the view is valid until the
    // next play() or clear().
    std::span<const HapticEvent> recorded() const override { return m_events; }
    const std::vector<HapticEvent>& events() const { return m_events; }
    // Every event played since the back end was made, including those no longer kept.
    uint64_t playedCount() const { return m_played; }
    // Forgets every kept event (tests that check one call at a time); playedCount() goes on.
    void clear() { m_events.clear(); }

private:
    std::vector<HapticEvent> m_events;
    uint64_t m_played = 0;
};

} // namespace platform::services
