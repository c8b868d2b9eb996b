// Synthesis: a recipe's duration, pitch, envelope and steps show in the samples it makes.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace platform::audio;

// Sign changes from negative to positive: one per period of a tone.
int upCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    // The loop looks back one sample, so it starts at 1 at the earliest. A sample of exactly 0
    // counts as positive: -0.2, 0, 0.3 is one crossing, not two.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    // An empty range gives 0, the same as silence, so callers need a range that holds samples.
    float p = 0.0f;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

SoundRecipe tone(Waveform wave, float hz, float seconds) {
    // One point each for pitch and amplitude keeps both flat over the whole sound. A test then
    // changes just the part it is about.
    SoundRecipe r;
    r.wave = wave;
    r.duration = seconds;
    r.pitch = {{0.0f, hz}};
    r.amplitude = {{0.0f, 1.0f}};
    return r;
}

TEST(Synth, EveryWaveformPlaysItsPitchForItsDuration) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        const auto s = synthesize(tone(w, 441.0f, 0.5f));
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kSampleRate / 2)) << platform::core::enumName(w);
        // 441 Hz for half a second is 220.5 periods; the tolerance of 2 leaves room for the cut
        // period and the faded edges.
        EXPECT_NEAR(upCrossings(s, 0, s.size()), 220, 2) << platform::core::enumName(w);
        EXPECT_LE(peak(s, 0, s.size()), 1.0f);
        EXPECT_GT(peak(s, 0, s.size()), 0.8f) << platform::core::enumName(w);
    }
}

TEST(Synth, ThePitchEnvelopeGlidesAndStepsTranspose) {
    SoundRecipe glide = tone(Waveform::Sine, 200.0f, 1.0f);
    // The pitch climbs evenly from 200 to 600 Hz in one second. The first half second averages 300
    // Hz, so 150 periods, and the second 500 Hz, so 250.
    glide.pitch = {{0.0f, 200.0f}, {1.0f, 600.0f}};
    const auto g = synthesize(glide);
    const std::size_t half = g.size() / 2;
    EXPECT_NEAR(upCrossings(g, 0, half), 150, 3) << "the first half averages 300 Hz";
    EXPECT_NEAR(upCrossings(g, half, g.size()), 250, 3) << "the second half averages 500 Hz";

    SoundRecipe octave = tone(Waveform::Sine, 300.0f, 1.0f);
    // The two steps share the second equally: 300 Hz gives 150 periods in the first half, and 12
    // semitones up, 600 Hz, gives 300 in the other. `half` still fits, as both sounds last one
    // second.
    octave.steps = {0.0f, 12.0f};
    const auto o = synthesize(octave);
    EXPECT_NEAR(upCrossings(o, 0, half), 150, 2);
    EXPECT_NEAR(upCrossings(o, half, o.size()), 300, 2) << "the second step is an octave up";
}

TEST(Synth, TheAmplitudeEnvelopeShapesTheLoudnessAndEveryEdgeIsFaded) {
    SoundRecipe r = tone(Waveform::Square, 500.0f, 0.4f);
    // Two points at the same time make a sudden drop: the level is 1 up to 0.2 s and 0 from there
    // on, which is the middle of the sound.
    r.amplitude = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.2f, 0.0f}};
    r.gain = 0.5f;
    const auto s = synthesize(r);
    const std::size_t mid = s.size() / 2;
    // The ranges keep some samples away from the middle, so the test does not depend on the exact
    // sample where the level drops.
    EXPECT_NEAR(peak(s, 200, mid - 200), 0.5f, 0.05f) << "the gain scales the tone";
    EXPECT_EQ(peak(s, mid + 10, s.size()), 0.0f) << "silent once the envelope is at 0";
    EXPECT_LT(std::abs(s.front()), 0.01f) << "no click at the start";
    EXPECT_LT(std::abs(s.back()), 0.01f) << "no click at the end";
}

TEST(Synth, TheSameRecipeMakesTheSameSamples) {
    SoundRecipe r = tone(Waveform::Sine, 180.0f, 0.25f);
    r.noise = 0.5f;
    // Exact equality with noise mixed in means that the noise may carry nothing over from one call
    // to the next.
    EXPECT_EQ(synthesize(r), synthesize(r));
    EXPECT_EQ(synthesize(tone(Waveform::Noise, 100.0f, 0.1f)), synthesize(tone(Waveform::Noise, 100.0f, 0.1f)));
}

TEST(Synth, TheMusicLoopIsItsStepsLongWithRestsSilentAndSeamless) {
    MusicRecipe m;
    m.stepSeconds = 0.25f;
    MusicTrack t;
    t.wave = Waveform::Sine;
    t.root = 440.0f;
    // Notes are semitones above the root: 0 plays 440 Hz and 12 plays 880 Hz, so a step of 0.25 s
    // holds 110 and 220 periods.
    t.notes = {0.0f, SoundBank::kRest, 12.0f, SoundBank::kRest};
    // The decay is far longer than a step, so the note is still loud as its step ends. The rest
    // after it must be exactly silent all the same.
    t.decay = 5.0f;
    t.gain = 0.5f;
    m.tracks = {t};
    const auto s = synthesizeMusic(m);
    const std::size_t step = static_cast<std::size_t>(0.25 * kSampleRate);
    ASSERT_EQ(s.size(), 4 * step);
    EXPECT_NEAR(upCrossings(s, 0, step), 110, 2);
    EXPECT_EQ(peak(s, step, 2 * step), 0.0f) << "a rest is silent";
    EXPECT_NEAR(upCrossings(s, 2 * step, 3 * step), 220, 2);
    EXPECT_GT(peak(s, 0, step), 0.4f);
    EXPECT_LT(std::abs(s.back() - s.front()), 0.01f) << "the loop's end meets its start";
}

TEST(Synth, EnvelopesGoInStraightLinesAndStayFlatOutside) {
    const std::vector<EnvelopePoint> e{{0.1f, 0.0f}, {0.3f, 1.0f}, {0.5f, 0.5f}};
    struct Case {
        float time, value;
    };
    // 0.2 lies midway between the first two points and gives 0.5, and 0.4 lies midway between 1
    // and 0.5 and gives 0.75. The times 0 and 0.9 fall outside and take the nearest end's value.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.2f, 0.5f}, Case{0.3f, 1.0f}, Case{0.4f, 0.75f}, Case{0.9f, 0.5f}})
        EXPECT_NEAR(envelopeAt(e, c.time), c.value, 1e-5f) << "at " << c.time;
}

} // namespace
