// An audio back end that only remembers what it was asked to play, for tests: the sounds in
// order and the music's volume. It keeps the most recent kKeptEvents, so its memory stays flat.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform::audio {

class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKeptEvents = 1000;

    RecordingAudioBackend();

    // Appends the event, dropping the oldest once kKeptEvents are kept. Never allocates.
    void play(const SoundEvent& event) override;
    void setMusicVolume(float volume) override { m_musicVolume = volume; }

    // The most recent events (at most kKeptEvents), oldest first.
    const std::vector<SoundEvent>& events() const { return m_events; }
    // The last music volume set (0 until one is).
    float musicVolume() const { return m_musicVolume; }
    // Whether attach() was called.
    bool attached() const { return m_attached; }
    // Forgets every kept event (tests that check one call at a time).
    void clear() { m_events.clear(); }

    // Notes the call; nothing is made.
    void attach(const SoundBank&) override { m_attached = true; }

private:
    std::vector<SoundEvent> m_events;
    float m_musicVolume = 0.0f;
    bool m_attached = false;
};

} // namespace platform::audio
