#include "platform/audio/recording_audio_backend.h"

namespace platform::audio {

RecordingAudioBackend::RecordingAudioBackend() { m_events.reserve(kKeptEvents); }

void RecordingAudioBackend::play(const SoundEvent& event) {
    // A level asks for some dozens of sounds; a shift of a few kilobytes at the cap is nothing.
    if (m_events.size() == kKeptEvents) m_events.erase(m_events.begin());
    m_events.push_back(event);
}

} // namespace platform::audio
