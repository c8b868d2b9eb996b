#include "platform/services/recording_haptic_backend.h"

namespace platform::services {

// Reserving the whole record keeps playing out of the frame's allocations for good.
RecordingHapticBackend::RecordingHapticBackend() { m_events.reserve(kKeptEvents); }

void RecordingHapticBackend::play(const HapticEvent& event) {
    // Haptics are rare (a few a second at most), so dropping the oldest by a shift of a few
    // kilobytes costs nothing noticeable, and the record stays one contiguous span.
    if (m_events.size() == kKeptEvents) m_events.erase(m_events.begin());
    m_events.push_back(event);
    ++m_played;
}

} // namespace platform::services
