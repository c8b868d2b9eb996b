#include "app/audio_setup.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/audio/audio_service.h"
#include "platform/audio/sdl/sdl_audio_backend.h"

namespace app {

void installAudioDevice(platform::audio::AudioService& audio) {
    // SDL's dummy driver would take samples and play them nowhere: the null back end is the same
    // silence without the mixing.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string_view(driver) == "dummy") return;
    std::string why;
    if (auto device = platform::audio::SdlAudioBackend::open(why)) audio.setBackend(std::move(device));
    else audio.reportDeviceProblem(why);
}

} // namespace app
