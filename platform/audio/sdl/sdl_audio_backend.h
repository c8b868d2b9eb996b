// The audio back end that plays through SDL's own audio API: our mixer makes the samples on the
// main thread once a frame and queues them on the device, so no callback runs on SDL's audio
// thread and nothing needs a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace platform::audio {

class SdlAudioBackend : public AudioBackend {
public:
    // Samples kept queued ahead of the device: enough to ride over a slow frame or two, short
    // enough that a sound follows its event without a lag anyone hears.
    static constexpr float kLeadSeconds = 0.07f;

    // Opens the default output device (mono, kSampleRate, SDL converting to what the device
    // takes). Null, with `why` set, when SDL's audio cannot start or there is no device.
    static std::unique_ptr<SdlAudioBackend> open(std::string& why);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Synthesises every sound and the music loop, and starts the device.
    void attach(const SoundBank& bank) override;
    // Both go to the mixer and are heard from the next pump.
    void play(const SoundEvent& event) override;
    void setMusicVolume(float volume) override;
    // Tops the device's queue up to kLeadSeconds of sound. Allocates nothing of ours.
    void pump() override;

private:
    explicit SdlAudioBackend(uint32_t device);

    uint32_t m_device;
    SynthesizedBank m_bank;
    Mixer m_mixer;
    std::vector<float> m_chunk;
};

} // namespace platform::audio
