/*
 * Fills each buffer from an oscillator whose phase, from 0 to 1, moves on by dt = hz / rate per
 * sample, and scales the result by envelopes and gain. A sound is one pass whose phase runs on
 * through its steps; the music adds the notes of all tracks into one shared buffer, each note with
 * a phase of its own. Noise starts from a fixed seed or one taken from the recipe, so results
 * repeat.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::audio {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every sound and every note ends with a fade this long, so that no buffer stops on a click.
constexpr double kEdgeFadeSeconds = 0.003;

// A small deterministic noise source: the same recipe gives the same hiss every time.
class Noise {
public:
    // The shifts and XORs would keep a zero state at zero for good, so seed 0 is replaced.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

// Softens the jump of a square or saw wave at phase 0 (and 0.5), which would otherwise alias into
// a harsh buzz at high pitches.
double polyBlep(double phase, double dt) {
    // Just after the jump the term climbs from -1 to 0 within one dt; just before it, below, from
    // 0 to 1. A saw at phase 0 thus gives -1 + 1 = 0, halfway across its jump.
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Waveform wave, double phase, double dt, Noise& noise) {
    switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Waveform::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Waveform::Square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // The falling edge at 0.5 takes the same correction half a cycle on, with its sign turned.
        v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    case Waveform::Noise: return noise.next();
    }
    return 0.0;
}

double edgeFade(double t, double length) {
    // Fades in as well as out: 1.5 ms from either end gives 0.5. A length under 6 ms never reaches
    // 1.
    const double left = std::min(t, length - t);
    return left >= kEdgeFadeSeconds ? 1.0 : std::max(0.0, left / kEdgeFadeSeconds);
}

uint32_t seedOf(const SoundRecipe& r) {
    return static_cast<uint32_t>(r.duration * 100000.0f) ^ (r.pitch.empty() ? 0u : static_cast<uint32_t>(r.pitch.front().value) << 8) ^
           static_cast<uint32_t>(r.wave);
}

} // namespace

float envelopeAt(const std::vector<EnvelopePoint>& envelope, float time) {
    if (envelope.empty()) return 0.0f;
    if (time <= envelope.front().time) return envelope.front().value;
    for (std::size_t i = 1; i < envelope.size(); ++i) {
        const EnvelopePoint& a = envelope[i - 1];
        const EnvelopePoint& b = envelope[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
        }
    }
    return envelope.back().value;
}

std::vector<float> synthesize(const SoundRecipe& r, int rate) {
    // At least one sample, since Mixer::play() ignores an empty buffer.
    const std::size_t count = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(r.duration * rate)));
    std::vector<float> out(count);
    Noise noise(seedOf(r));
    const std::size_t parts = std::max<std::size_t>(1, r.steps.size());
    const double partSeconds = static_cast<double>(r.duration) / static_cast<double>(parts);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rounding could bring the quotient up to `parts` near the end; the min keeps the index
        // within r.steps.
        const std::size_t part = std::min(parts - 1, static_cast<std::size_t>(t / partSeconds));
        const double inPart = t - static_cast<double>(part) * partSeconds;
        double hz = envelopeAt(r.pitch, static_cast<float>(t));
        double amp;
        if (r.steps.empty()) {
            amp = envelopeAt(r.amplitude, static_cast<float>(t)) * edgeFade(t, r.duration);
        } else {
            // Each step is a note of its own: the amplitude envelope shapes every one of them.
            hz *= std::exp2(r.steps[part] / 12.0);
            // Time in the step is stretched to the whole duration: with 3 steps in 0.3 s, 0.05 s
            // into a step reads the envelope at 0.15 s. The pitch envelope is not stretched and
            // runs once across all steps.
            amp = envelopeAt(r.amplitude, static_cast<float>(inPart / partSeconds * r.duration)) * edgeFade(inPart, partSeconds);
        }
        // Half a cycle per sample is the highest pitch the rate can carry; the cap also lets one
        // subtraction below bring the phase back under 1.
        const double dt = std::min(0.5, hz / rate);
        const double tone = oscillator(r.wave, phase, dt, noise);
        const double mixed = r.noise > 0.0f ? tone * (1.0 - r.noise) + noise.next() * r.noise : tone;
        out[i] = std::clamp(static_cast<float>(mixed * amp * r.gain), -1.0f, 1.0f);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    return out;
}

std::vector<float> synthesizeMusic(const MusicRecipe& m, int rate) {
    const double loopSeconds = m.loopSteps() * static_cast<double>(m.stepSeconds);
    const std::size_t count = static_cast<std::size_t>(std::lround(loopSeconds * rate));
    std::vector<float> out(count, 0.0f);
    Noise noise(0x5eed);
    for (const MusicTrack& track : m.tracks) {
        const double noteSeconds = track.hold * static_cast<double>(m.stepSeconds);
        for (std::size_t n = 0; n < track.notes.size(); ++n) {
            if (track.notes[n] <= SoundBank::kRest) continue;
            const double hz = track.root * std::exp2(track.notes[n] / 12.0);
            const double dt = std::min(0.5, hz / rate);
            // Both ends are rounded from the loop's start, so errors don't add up and notes meet
            // without gap or overlap: with 0.125 s notes at 44100 Hz, note 0 takes samples 0 to
            // 5512 and note 1 starts at 5513.
            const std::size_t first = static_cast<std::size_t>(std::lround(n * noteSeconds * rate));
            const std::size_t last = std::min(count, static_cast<std::size_t>(std::lround((n + 1) * noteSeconds * rate)));
            double phase = 0.0;
            for (std::size_t i = first; i < last; ++i) {
                const double t = static_cast<double>(i - first) / rate;
                const double attack = track.attack > 0.0f ? std::min(1.0, t / track.attack) : 1.0;
                const double amp = attack * std::exp(-t / track.decay) * edgeFade(t, noteSeconds) * track.gain;
                out[i] += static_cast<float>(oscillator(track.wave, phase, dt, noise) * amp);
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;
            }
        }
    }
    // Clamped only when all tracks are in, so that peaks of opposite sign cancel before anything
    // is cut.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

SynthesizedBank synthesizeBank(const SoundBank& bank, int rate) {
    SynthesizedBank out;
    // Recipes and buffers share one index, the SoundId, which sound(id) relies on.
    for (std::size_t i = 0; i < kSoundCount; ++i) out.sounds[i] = synthesize(bank.sounds[i], rate);
    out.music = synthesizeMusic(bank.music, rate);
    return out;
}

} // namespace platform::audio
