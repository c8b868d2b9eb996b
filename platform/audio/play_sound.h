// One-line calls for game code: play a sound or set the music's mood through the engine's audio
// service, doing nothing in an engine that has none (the tests' small engines).
#pragma once

#include <cstddef>

#include "platform/audio/sound_id.h"

namespace platform::core {
class Engine;
}

namespace platform::audio {

// Plays `id` through the engine's AudioService, if it has one.
void playSound(core::Engine& engine, SoundId id, float pitch = 1.0f, float volume = 1.0f);
// Sets the music's mood through the engine's AudioService, if it has one.
void setMusicMood(core::Engine& engine, MusicMood mood);
// The pitch of the sound of a pile `height` high (1 for the first): one step up a major scale
// per item, up to an octave above, then it stays there.
float pitchForHeight(std::size_t height);

} // namespace platform::audio
