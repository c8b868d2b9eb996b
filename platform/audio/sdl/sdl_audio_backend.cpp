/*
 * Feeds SDL's audio queue from the mixer. open() gets the device, which SDL starts paused;
 * attach() makes the buffers and lets it run; after that each pump() mixes just what the queue has
 * drained. play() and setMusicVolume() change only the mixer's state, so they are heard in samples
 * not yet queued.
 */
#include "platform/audio/sdl/sdl_audio_backend.h"

#include <span>

#include <SDL.h>

namespace platform::audio {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL's audio cannot start (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The last 0 allows no changes, so SDL converts for the device and the format stays as asked;
    // `have` needs no check.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        why = std::string("no audio output device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device));
}

SdlAudioBackend::SdlAudioBackend(uint32_t device)
    : m_device(device), m_chunk(static_cast<std::size_t>(kLeadSeconds * kSampleRate) + 1) {}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::attach(const SoundBank& bank) {
    m_bank = synthesizeBank(bank);
    m_mixer.setBank(&m_bank);
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioBackend::play(const SoundEvent& event) { m_mixer.play(event.id, event.pitch, event.volume); }

void SdlAudioBackend::setMusicVolume(float volume) { m_mixer.setMusicVolume(volume); }

void SdlAudioBackend::pump() {
    // SDL counts in bytes. With a chunk of 3088 samples and 1000 still queued, 2088 are mixed; SDL
    // copies them, so the chunk can be reused.
    const std::size_t queued = SDL_GetQueuedAudioSize(m_device) / sizeof(float);
    if (queued >= m_chunk.size()) return;
    const std::span<float> next(m_chunk.data(), m_chunk.size() - queued);
    m_mixer.mix(next);
    SDL_QueueAudio(m_device, next.data(), static_cast<Uint32>(next.size_bytes()));
}

} // namespace platform::audio
