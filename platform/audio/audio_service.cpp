/*
 * Passes sounds to the current back end and derives the music volume from the switch, the mood and
 * the pause. Each music setter stores its state and then pushes the resulting volume. A null back
 * end is there from construction, so calls need no pointer check.
 */
#include "platform/audio/audio_service.h"

#include <string>
#include <utility>

#include "platform/audio/null_audio_backend.h"

namespace platform::audio {

AudioService::AudioService(SoundBank bank, const core::Time& time, core::Log& log)
    : m_bank(std::move(bank)), m_time(time), m_log(log), m_backend(std::make_unique<NullAudioBackend>()) {}

void AudioService::play(SoundId id, float pitch, float volume) {
    if (!m_soundOn || id == SoundId::Count) return;
    m_backend->play(SoundEvent{id, pitch, volume, m_time.frameIndex()});
}

void AudioService::setMusicEnabled(bool on) {
    m_musicOn = on;
    pushMusicVolume();
}

void AudioService::setMusicMood(MusicMood mood) {
    m_mood = mood;
    pushMusicVolume();
}

void AudioService::setPaused(bool paused) {
    m_paused = paused;
    pushMusicVolume();
}

float AudioService::musicVolume() const { return m_musicOn ? m_bank.music.volumeFor(m_mood, m_paused) : 0.0f; }

void AudioService::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    m_backend = std::move(backend);
    // The bank must arrive before any other call; the volume follows because a new back end has
    // not heard the current one.
    m_backend->attach(m_bank);
    pushMusicVolume();
}

void AudioService::reportDeviceProblem(std::string_view problem) {
    // The flag is never cleared, so a later back end's problems go unlogged too.
    if (m_deviceReported) return;
    m_deviceReported = true;
    m_log.warning("audio: " + std::string(problem) + "; the game plays on without sound");
}

void AudioService::onSceneLoaded(core::Scene&) { setMusicMood(MusicMood::Screens); }

void AudioService::runStage(core::Engine&) { m_backend->pump(); }

void AudioService::pushMusicVolume() { m_backend->setMusicVolume(musicVolume()); }

} // namespace platform::audio
