// Gives a window run's audio service a device: SDL's audio when the machine has an output, and
// otherwise the null back end with one warning, so the game plays on in silence.
#pragma once

namespace platform::audio {
class AudioService;
}

namespace app {

// Opens the default output device for `audio`. SDL_AUDIODRIVER=dummy (no sound wanted) keeps
// the null back end without a warning; a failure to open keeps it and warns once.
void installAudioDevice(platform::audio::AudioService& audio);

} // namespace app
