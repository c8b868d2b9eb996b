// Turns the recipes of the sounds file into PCM: mono float samples from -1 to 1 at one sample
// rate. Pure functions of the recipe, so the same file always makes the same sound.
#pragma once

#include <array>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace platform::audio {

// The rate every buffer is made at and the mixer plays at.
inline constexpr int kSampleRate = 44100;

struct SynthesizedBank {
    std::array<std::vector<float>, kSoundCount> sounds;
    std::vector<float> music; // one pass of the loop; its end joins its start without a click

    const std::vector<float>& sound(SoundId id) const { return sounds[static_cast<std::size_t>(id)]; }
};

// One sound: duration x rate samples (at least one).
std::vector<float> synthesize(const SoundRecipe& recipe, int rate = kSampleRate);
// One pass of the music loop: loopSteps x stepSeconds x rate samples.
std::vector<float> synthesizeMusic(const MusicRecipe& recipe, int rate = kSampleRate);
// Every sound of the bank and its music.
SynthesizedBank synthesizeBank(const SoundBank& bank, int rate = kSampleRate);

// The value of `envelope` at `time` (straight lines between points, flat outside them).
float envelopeAt(const std::vector<EnvelopePoint>& envelope, float time);

} // namespace platform::audio
