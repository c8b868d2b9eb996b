#include "platform/services/recording_haptic_backend.h"

namespace platform::services {

// A level plays a few dozen haptics; reserving keeps the recording out of the frame's
// allocations in all but unusually long runs.
RecordingHapticBackend::RecordingHapticBackend() { m_events.reserve(256); }

void RecordingHapticBackend::play(const HapticEvent& event) { m_events.push_back(event); }

} // namespace platform::services
