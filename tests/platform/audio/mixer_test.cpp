// The mixer: sounds at their volume and pitch on a fixed set of voices, over a music loop whose
// volume glides.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace platform::audio;

// A bank whose sounds are ramps 0.1, 0.2, ... (easy to recognise) and whose music is constant.
SynthesizedBank rampBank(std::size_t length, float musicLevel) {
    SynthesizedBank b;
    for (auto& s : b.sounds) {
        s.resize(length);
        // With a length of 4 the samples are 0.025, 0.05, 0.075 and 0.1. None is zero, so silence
        // is never mistaken for part of a sound.
        for (std::size_t i = 0; i < length; ++i) s[i] = 0.1f * static_cast<float>(i + 1) / static_cast<float>(length);
    }
    b.music.assign(100, musicLevel);
    return b;
}

TEST(Mixer, PlaysASoundAtItsVolumeThenFallsSilent) {
    const SynthesizedBank bank = rampBank(4, 0.0f);
    // The mixer is given the bank's address, so the bank is declared first and outlives it.
    Mixer mixer(&bank);
    mixer.play(SoundId::Sale, 1.0f, 0.5f);
    // The buffer starts at 9 to show that mixing overwrites what was there and does not add to it.
    std::vector<float> out(6, 9.0f);
    mixer.mix(out);
    // The first sample is 0.025 and the volume 0.5, which gives 0.0125; the last is 0.1, which
    // gives 0.05.
    EXPECT_FLOAT_EQ(out[0], 0.0125f);
    EXPECT_FLOAT_EQ(out[3], 0.05f);
    EXPECT_FLOAT_EQ(out[4], 0.0f) << "past its end the voice is silent";
    mixer.mix(out);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST(Mixer, PitchChangesTheSpeedAndSoundsAddUp) {
    const SynthesizedBank bank = rampBank(8, 0.0f);
    Mixer mixer(&bank);
    mixer.play(SoundId::PickUp, 2.0f, 1.0f);
    mixer.play(SoundId::PickUp, 1.0f, 1.0f);
    std::vector<float> out(8);
    mixer.mix(out);
    // At pitch 2 the voice moves two samples per output, so output 1 adds its sample 2 to sample 1
    // of the normal copy. Its eight samples last four outputs, and output 5 holds the normal copy
    // alone.
    EXPECT_FLOAT_EQ(out[1], bank.sound(SoundId::PickUp)[2] + bank.sound(SoundId::PickUp)[1]);
    EXPECT_FLOAT_EQ(out[5], bank.sound(SoundId::PickUp)[5]) << "the faster copy is over by half-way";
}

TEST(Mixer, ABusyMixerGivesTheOldestVoiceToTheNewSound) {
    const SynthesizedBank bank = rampBank(1000, 0.0f);
    Mixer mixer(&bank);
    // The volume is kept at 0.01 so that the sum of all voices stays far from clipping. The 15 in
    // the expected value below relies on kVoices being 16.
    for (std::size_t i = 0; i < Mixer::kVoices; ++i) mixer.play(SoundId::Theft, 1.0f, 0.01f);
    std::vector<float> out(10);
    // Ten samples are mixed first, so the old voices stand at sample 10 when the new one starts at
    // 0.
    mixer.mix(out);
    mixer.play(SoundId::Victory, 1.0f, 1.0f);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
    mixer.mix(out);
    // Fifteen old voices at 10 samples in, and the new one from its first sample.
    const float expected = 15 * 0.01f * bank.sound(SoundId::Theft)[10] + bank.sound(SoundId::Victory)[0];
    EXPECT_NEAR(out[0], expected, 1e-6f);
}

TEST(Mixer, TheMusicGlidesToItsVolumeAndLoops) {
    const SynthesizedBank bank = rampBank(1, 0.5f);
    Mixer mixer(&bank);
    mixer.setMusicVolume(1.0f);
    const std::size_t glide = static_cast<std::size_t>(Mixer::kMusicGlideSeconds * kSampleRate);
    // The ten extra samples put the end of the buffer past the glide, where the volume has
    // settled.
    std::vector<float> out(glide + 10);
    mixer.mix(out);
    // Half-way the volume is about 0.5, and the music's level is 0.5, so the output is near 0.25.
    EXPECT_NEAR(out[glide / 2], 0.25f, 0.01f) << "half-way up the glide";
    EXPECT_NEAR(out.back(), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(mixer.musicVolume(), 1.0f);
    mixer.setMusicVolume(0.0f);
    mixer.mix(out);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
}

TEST(Mixer, ExtremeInputsStayWithinRange) {
    SynthesizedBank bank = rampBank(4, 0.0f);
    for (float& s : bank.sounds[0]) s = 1.0f;
    Mixer mixer(&bank);
    for (int i = 0; i < 3; ++i) mixer.play(SoundId::PickUp, 1.0f, 1.0f);
    mixer.play(SoundId::PickUp, std::nanf(""), 7.0f);
    mixer.play(SoundId::Count, 1.0f, 1.0f);
    std::vector<float> out(4);
    mixer.mix(out);
    EXPECT_GT(out[0], Mixer::kLimitThreshold) << "a loud sum stays loud";
    EXPECT_LT(out[0], 1.0f) << "but below full scale";

    Mixer empty(nullptr);
    empty.play(SoundId::PickUp, 1.0f, 1.0f);
    out.assign(4, 3.0f);
    empty.mix(out);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

// Sixteen loud voices at once, slightly detuned: the sum reaches about thirteen times full scale.
TEST(Mixer, SixteenLoudVoicesAreLimitedSoftlyNotClipped) {
    SynthesizedBank bank = rampBank(1, 0.0f);
    auto& tone = bank.sounds[static_cast<std::size_t>(SoundId::PickUp)];
    tone.resize(kSampleRate / 4);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.9f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kSampleRate);
    Mixer mixer(&bank);
    for (std::size_t v = 0; v < Mixer::kVoices; ++v) mixer.play(SoundId::PickUp, 1.0f + 0.001f * static_cast<float>(v), 1.0f);
    std::vector<float> out(kSampleRate / 8);
    mixer.mix(out);

    float peak = 0.0f;
    for (float s : out) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LT(std::abs(s), 1.0f) << "never full scale";
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.9f) << "the limiter bends the peaks, it does not mute them";
    EXPECT_LT(peak, Mixer::kLimitCeiling + 1e-6f);
    // A clamp would hold nine samples in ten on the ceiling; a limited sine is near its peak for a
    // few per cent of each period only.
    const auto nearPeak = std::count_if(out.begin(), out.end(), [&](float s) { return std::abs(s) > peak * 0.999f; });
    EXPECT_LT(nearPeak, static_cast<long>(out.size() / 10));
    // The waveform keeps its shape: each sample has the sign of the unlimited sum.
    EXPECT_GT(out[kSampleRate / 880 / 2], 0.0f);
    EXPECT_LT(out[kSampleRate / 880 + kSampleRate / 880 / 2], 0.0f);
}

TEST(Mixer, TheLimiterLetsQuietSoundsThroughAndRecoversAfterALoudOne) {
    SynthesizedBank bank = rampBank(1, 0.0f);
    bank.sounds[static_cast<std::size_t>(SoundId::Theft)].assign(100, 1.0f);
    bank.sounds[static_cast<std::size_t>(SoundId::Sale)].assign(4, 0.4f);
    Mixer mixer(&bank);
    std::vector<float> out(4);
    mixer.play(SoundId::Sale, 1.0f, 1.0f);
    mixer.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.4f) << "below the threshold the mix is untouched";

    for (int i = 0; i < 4; ++i) mixer.play(SoundId::Theft, 1.0f, 1.0f);
    std::vector<float> loud(100);
    mixer.mix(loud);
    std::vector<float> silence(static_cast<std::size_t>(Mixer::kLimitReleaseSeconds * kSampleRate * 10));
    mixer.mix(silence);
    mixer.play(SoundId::Sale, 1.0f, 1.0f);
    mixer.mix(out);
    EXPECT_NEAR(out[0], 0.4f, 1e-3f) << "the gain is back to one after the release";
}

} // namespace
