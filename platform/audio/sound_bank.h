// The recipes the game's sounds and its music loop are synthesised from, as the sounds file
// ("assets/audio/Sounds.json") writes them; the format is described in docs/sounds.md.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/sound_id.h"
#include "platform/core/asset_database.h"

namespace platform::audio {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One point of an envelope: a value at a time in seconds from the sound's start. Between points
// the value goes in a straight line; before the first and after the last it stays.
struct EnvelopePoint {
    float time = 0.0f;
    float value = 0.0f;
};

struct SoundRecipe {
    Waveform wave = Waveform::Sine;
    float duration = 0.1f;                 // seconds, over (0, kMaxSoundSeconds]
    std::vector<EnvelopePoint> pitch;      // Hz; at least one point
    std::vector<EnvelopePoint> amplitude;  // 0 to 1; at least one point
    // Semitone offsets played one after another in equal parts of the duration (an arpeggio);
    // empty: one tone.
    std::vector<float> steps;
    float noise = 0.0f; // share of white noise mixed into the tone, 0 to 1
    float gain = 1.0f;  // 0 to 1
};

// One voice of the music loop: a note (or a rest) per step, each held for `hold` steps.
struct MusicTrack {
    Waveform wave = Waveform::Triangle;
    float root = 220.0f;        // Hz of semitone 0
    std::vector<float> notes;   // semitones above the root; a rest is kRest
    int hold = 1;               // steps each entry lasts
    float attack = 0.01f;       // seconds to full loudness at a note's start
    float decay = 0.25f;        // seconds for a note to fall to about a third of its loudness
    float gain = 0.3f;          // 0 to 1
};

struct MusicRecipe {
    float stepSeconds = 0.125f;
    std::vector<MusicTrack> tracks; // every track lasts the same number of steps: the loop
    // Loudness of the loop (0 to 1) in each mood.
    float screensVolume = 0.25f;
    float runVolume = 0.6f;
    float pausedVolume = 0.1f;

    // The loop's volume in `mood`; pausedVolume while `paused`.
    float volumeFor(MusicMood mood, bool paused) const;
    // Steps in one pass of the loop (every track has the same count).
    int loopSteps() const;
};

struct SoundBank {
    static constexpr float kMaxSoundSeconds = 4.0f;
    static constexpr float kMaxLoopSeconds = 60.0f;
    static constexpr std::size_t kMaxTracks = 8;
    static constexpr std::size_t kMaxSteps = 64;
    static constexpr std::size_t kMaxEnvelopePoints = 64;
    static constexpr float kRest = -1000.0f;

    std::string file; // the file it was read from, for messages
    std::array<SoundRecipe, kSoundCount> sounds;
    MusicRecipe music;

    const SoundRecipe& recipe(SoundId id) const { return sounds[static_cast<std::size_t>(id)]; }
};

// The largest sounds file read.
inline constexpr std::size_t kMaxSoundsFileBytes = 1u << 20;

// Reads the sounds file at `relativePath` of `source`; throws core::LoadError naming the file, the
// place in it and the fault (a missing or unknown sound, a value out of range, a wrong type, a
// syntax error, more than a bound allows).
SoundBank loadSoundBank(core::AssetSource& source, const std::string& relativePath);
// The same for text already in memory; messages name `fileName`.
SoundBank parseSoundBank(std::string text, std::string fileName);

} // namespace platform::audio

template <>
struct platform::core::EnumNames<platform::audio::Waveform> {
    using W = platform::audio::Waveform;
    static constexpr std::array<std::pair<W, const char*>, 5> values{{
        {W::Sine, "sine"},
        {W::Square, "square"},
        {W::Triangle, "triangle"},
        {W::Saw, "saw"},
        {W::Noise, "noise"},
    }};
};
