// A window run's audio device: a machine where SDL's audio cannot open warns once and plays on
// silently; SDL_AUDIODRIVER=dummy asks for silence and gets it without a warning.
#include "app/audio_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/audio_service.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"

namespace {

using platform::audio::AudioService;

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (m_old) setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> m_old;
};

int audioWarnings(platform::core::Engine& engine) {
    int n = 0;
    for (const auto& line : engine.log().lines())
        if (line.level == platform::core::LogLevel::Warning && line.text.find("audio:") != std::string::npos) ++n;
    return n;
}

TEST(AudioSetup, NoDeviceWarnsOnceAndPlaysOnSilently) {
    AudioDriver none("no-such-audio-driver");
    platform::core::Engine engine;
    engine.log().setEcho(false);
    auto& audio = engine.addService<AudioService>(platform::audio::SoundBank{}, engine.time(), engine.log());
    app::installAudioDevice(audio);
    app::installAudioDevice(audio); // a second try finds no device either
    EXPECT_EQ(audioWarnings(engine), 1);
    EXPECT_NE(dynamic_cast<platform::audio::NullAudioBackend*>(&audio.backend()), nullptr);
    audio.play(platform::audio::SoundId::PickUp); // and the game plays on
    audio.runStage(engine);
}

TEST(AudioSetup, TheDummyDriverIsSilenceWithoutAWarning) {
    AudioDriver dummy("dummy");
    platform::core::Engine engine;
    engine.log().setEcho(false);
    auto& audio = engine.addService<AudioService>(platform::audio::SoundBank{}, engine.time(), engine.log());
    app::installAudioDevice(audio);
    EXPECT_EQ(audioWarnings(engine), 0);
    EXPECT_NE(dynamic_cast<platform::audio::NullAudioBackend*>(&audio.backend()), nullptr);
}

} // namespace
