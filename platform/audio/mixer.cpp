/*
 * Each mix() call clears the block, adds the music at its gliding volume, adds the busy voices on
 * top and runs the limiter over the sum. play() fills a voice with a pointer into the bank's
 * samples, and mix() frees that voice once it has read past their end. The music position, the
 * glide and the limiter's envelope carry over from one block to the next, so block size does not
 * shape the sound.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

Mixer::Mixer(const SynthesizedBank* bank, int rate)
    : m_bank(bank),
      m_glidePerSample(1.0f / (kMusicGlideSeconds * static_cast<float>(rate))),
      m_release(std::exp(-1.0f / (kLimitReleaseSeconds * static_cast<float>(std::max(rate, 1))))) {}

void Mixer::setBank(const SynthesizedBank* bank) {
    m_bank = bank;
    // Voices point into the old bank's samples, so they must be dropped before the next mix().
    m_voices = {};
    m_musicPosition = 0;
    m_envelope = 0.0f;
}

void Mixer::play(SoundId id, float pitch, float volume) {
    if (!m_bank || id == SoundId::Count) return;
    const std::vector<float>& pcm = m_bank->sound(id);
    if (pcm.empty()) return;
    Voice* slot = &m_voices[0];
    // A free voice is taken first; with none free, the lowest start number marks the oldest sound,
    // which is cut off.
    for (Voice& v : m_voices) {
        if (!v.pcm) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    const float step = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
    const float loud = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    *slot = Voice{&pcm, 0.0, step, loud, ++m_started};
}

void Mixer::setMusicVolume(float volume) { m_musicTarget = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

std::size_t Mixer::activeVoices() const {
    return static_cast<std::size_t>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.pcm; }));
}

void Mixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (!m_bank) return;
    const std::vector<float>& music = m_bank->music;
    for (float& sample : out) {
        if (m_musicVolume != m_musicTarget) {
            const float gap = m_musicTarget - m_musicVolume;
            // The last step lands exactly on the target, so the glide ends instead of swinging
            // around it.
            m_musicVolume = std::abs(gap) <= m_glidePerSample ? m_musicTarget : m_musicVolume + std::copysign(m_glidePerSample, gap);
        }
        if (!music.empty()) {
            if (m_musicVolume > 0.0f) sample += music[m_musicPosition] * m_musicVolume;
            // The loop goes on silently, so that it comes back in time with itself.
            if (++m_musicPosition >= music.size()) m_musicPosition = 0;
        }
    }
    for (Voice& v : m_voices) {
        if (!v.pcm) continue;
        const std::vector<float>& pcm = *v.pcm;
        const double end = static_cast<double>(pcm.size() - 1);
        for (float& sample : out) {
            // With 3 samples and step 1, positions 0, 1 and 2 play; 3 is past the end at 2 and
            // frees the voice.
            if (v.position > end) {
                v.pcm = nullptr;
                break;
            }
            const std::size_t i = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float next = i + 1 < pcm.size() ? pcm[i + 1] : 0.0f;
            sample += (pcm[i] + (next - pcm[i]) * frac) * v.volume;
            v.position += v.step;
        }
    }
    limit(out);
}

void Mixer::limit(std::span<float> out) {
    constexpr float kKnee = kLimitCeiling - kLimitThreshold;
    for (float& sample : out) {
        // An infinite sample would otherwise hold the envelope at infinity for good.
        if (!std::isfinite(sample)) sample = 0.0f;
        const float level = std::abs(sample);
        m_envelope = std::max(level, m_envelope * m_release);
        if (m_envelope <= kLimitThreshold) continue;
        // |sample| <= envelope, so the result stays within the bent envelope, below the ceiling.
        const float bent = kLimitThreshold + kKnee * std::tanh((m_envelope - kLimitThreshold) / kKnee);
        // A peak of 1.5 bends to about 0.978, a gain of about 0.65.
        sample *= bent / m_envelope;
    }
}

} // namespace platform::audio
