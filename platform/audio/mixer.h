// Our small software mixer: plays synthesised sounds on a fixed set of voices, pitched and with
// a volume each, over the music loop, whose volume glides to its target. Pure arithmetic on the
// caller's thread: the back end asks it for samples and hands them to the device.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/audio/synth.h"

namespace platform::audio {

class Mixer {
public:
    // Sounds playing at once; one more takes the voice of the oldest.
    static constexpr std::size_t kVoices = 16;
    // Seconds the music takes to glide from silence to full volume (or back).
    static constexpr float kMusicGlideSeconds = 0.4f;

    // `bank` must outlive the mixer (or the next setBank).
    explicit Mixer(const SynthesizedBank* bank = nullptr, int rate = kSampleRate);
    // Plays from `bank` from now on (null: silence); every voice stops and the music restarts.
    void setBank(const SynthesizedBank* bank);

    // Starts `id` now: `pitch` scales its speed and pitch (1 as made; clamped to 0.25 to 4),
    // `volume` its loudness (0 to 1).
    void play(SoundId id, float pitch, float volume);
    // The music's volume from now on (0 to 1), reached by a glide; 0 silences it.
    void setMusicVolume(float volume);
    // The music's volume at this point of the glide.
    float musicVolume() const { return m_musicVolume; }
    // Sounds still playing.
    std::size_t activeVoices() const;

    // Writes the next out.size() mono samples, strictly inside (-1, 1). Never allocates.
    void mix(std::span<float> out);

    // The output limiter: below kLimitThreshold samples pass unchanged; above it the gain falls so
    // that the loudest recent sample bends softly towards kLimitCeiling, never reaching it, and
    // recovers over kLimitReleaseSeconds once the peak has passed. Scaling by a slowly moving gain
    // keeps the waveform's shape, where clamping would square it off.
    static constexpr float kLimitThreshold = 0.7f;
    static constexpr float kLimitCeiling = 0.98f;
    static constexpr float kLimitReleaseSeconds = 0.08f;

private:
    // Applies the limiter to the mixed block in place.
    void limit(std::span<float> out);

    struct Voice {
        const std::vector<float>* pcm = nullptr;
        double position = 0.0;
        float step = 1.0f;
        float volume = 1.0f;
        uint64_t started = 0;
    };

    const SynthesizedBank* m_bank;
    std::array<Voice, kVoices> m_voices;
    uint64_t m_started = 0;
    std::size_t m_musicPosition = 0;
    float m_musicVolume = 0.0f;
    float m_musicTarget = 0.0f;
    float m_glidePerSample;
    // The limiter's peak follower (rises at once, falls by m_release per sample).
    float m_envelope = 0.0f;
    float m_release;
};

} // namespace platform::audio
