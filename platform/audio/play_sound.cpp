/*
 * Looks the audio service up in the engine on each call and passes the request on; also turns a
 * pile's height into a pitch factor.
 */
#include "platform/audio/play_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"

namespace platform::audio {

void playSound(core::Engine& engine, SoundId id, float pitch, float volume) {
    if (auto* audio = engine.findService<AudioService>()) audio->play(id, pitch, volume);
}

void setMusicMood(core::Engine& engine, MusicMood mood) {
    if (auto* audio = engine.findService<AudioService>()) audio->setMusicMood(mood);
}

float pitchForHeight(std::size_t height) {
    static constexpr std::array<int, 8> kMajorScale{0, 2, 4, 5, 7, 9, 11, 12};
    // Height 3 is degree 2, so 4 semitones and a factor of about 1.26; from height 8 on it is 2.
    // Height 0 counts as 1, since the unsigned subtraction would wrap.
    const std::size_t degree = std::min(height > 0 ? height - 1 : 0, kMajorScale.size() - 1);
    return std::exp2(static_cast<float>(kMajorScale[degree]) / 12.0f);
}

} // namespace platform::audio
