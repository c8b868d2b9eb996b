// What an audio back end is given: the sounds to play as the game asks for them and the music's
// volume. The device side (SDL's audio, nothing, a recorder for tests) sits behind it.
#pragma once

#include <cstdint>

#include "platform/audio/sound_bank.h"

namespace platform::audio {

struct SoundEvent {
    SoundId id = SoundId::ButtonPress;
    float pitch = 1.0f;
    float volume = 1.0f;
    uint64_t frame = 0; // Time::frameIndex() when it was asked for (from 0)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The recipes the sounds are made from; called once when the back end is installed, before
    // any other call. A back end that plays makes its buffers here.
    virtual void attach(const SoundBank& /*bank*/) {}
    // Starts one sound now; must not throw (a device that fails stays silent).
    virtual void play(const SoundEvent& event) = 0;
    // The music loop's volume from now on, 0 to 1 (0: silent).
    virtual void setMusicVolume(float volume) = 0;
    // Once a frame: hands the device what it needs to play on until the next frame.
    virtual void pump() {}
};

} // namespace platform::audio
