// Sound and music as an engine service: the game asks for a sound by id, and the service passes
// it to its back end unless sound is off; it keeps the music loop's volume from the music
// switch, the mood (screens or run) and the pause, and pumps the back end once a frame.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine_service.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform::audio {

class AudioService : public core::EngineService, public core::StageRunner {
public:
    // `bank` is the parsed sounds file; `time` and `log` (the engine's) must outlive the service.
    // Plays on the null back end until setBackend().
    AudioService(SoundBank bank, const core::Time& time, core::Log& log);
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Starts `id` on the back end (pitch 1: as made; volume 0 to 1), unless sound is off.
    void play(SoundId id, float pitch = 1.0f, float volume = 1.0f);

    // The player's sound switch: off drops every play() before it reaches the back end.
    void setSoundEnabled(bool on) { m_soundOn = on; }
    bool soundEnabled() const { return m_soundOn; }
    // Music off silences the loop at once (by a short glide); on brings it back at the mood's volume.
    void setMusicEnabled(bool on);
    bool musicEnabled() const { return m_musicOn; }
    // The music plays at the volume of `mood` (the screens' or the run's) from now on.
    void setMusicMood(MusicMood mood);
    MusicMood musicMood() const { return m_mood; }
    // While paused the music ducks to the paused volume; the mood is kept for the resume.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // The volume the loop plays at now: the mood's (or the paused one), or 0 while music is off.
    float musicVolume() const;

    // Installs a back end (attaching the bank to it and giving it the music volume); null is
    // refused and ignored. The old back end is dropped.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The current back end; valid until the next setBackend().
    AudioBackend& backend() { return *m_backend; }
    const SoundBank& bank() const { return m_bank; }

    // A device that cannot play (none found, lost while playing): the first report is a warning
    // in the log; later ones are dropped, since the game plays on silently either way.
    void reportDeviceProblem(std::string_view problem);

    // Every scene starts on its screens, so the music goes back to their volume.
    void onSceneLoaded(core::Scene& scene) override;
    // The engine's pause ducks the music (setPaused).
    void onPauseChanged(bool paused) override { setPaused(paused); }
    // Pumps the back end; a stage runner of the render phase, which goes on while the game pauses.
    void runStage(core::Engine& engine) override;

private:
    void pushMusicVolume();

    SoundBank m_bank;
    const core::Time& m_time;
    core::Log& m_log;
    std::unique_ptr<AudioBackend> m_backend;
    bool m_soundOn = true;
    bool m_musicOn = true;
    MusicMood m_mood = MusicMood::Screens;
    bool m_paused = false;
    bool m_deviceReported = false;
};

} // namespace platform::audio
