// The audio back end of headless runs and of machines without sound: nothing is made or played.
#pragma once

#include "platform/audio/audio_backend.h"

namespace platform::audio {

class NullAudioBackend : public AudioBackend {
public:
    // Both do nothing.
    void play(const SoundEvent&) override {}
    void setMusicVolume(float) override {}
};

} // namespace platform::audio
