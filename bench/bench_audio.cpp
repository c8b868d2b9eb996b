// Sound at start-up and per frame: synthesising the shipped sounds file, and mixing one frame's
// worth of samples with every voice busy over the music (with its heap allocations counted).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/assets/file_asset_source.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace {

using namespace platform::audio;

SoundBank shippedBank() {
    platform::assets::FileAssetSource assets(std::string(SCENTSTACK_SOURCE_DIR) + "/assets");
    return loadSoundBank(assets, "audio/Sounds.json");
}

void BM_SynthesizeShippedBank(benchmark::State& state) {
    const SoundBank bank = shippedBank();
    for (auto _ : state) benchmark::DoNotOptimize(synthesizeBank(bank));
}
BENCHMARK(BM_SynthesizeShippedBank)->Unit(benchmark::kMillisecond);

// One 60 fps frame of samples, sixteen sounds playing over the music.
void BM_MixOneFrameFullVoices(benchmark::State& state) {
    const SynthesizedBank bank = synthesizeBank(shippedBank());
    Mixer mixer(&bank);
    mixer.setMusicVolume(0.6f);
    std::vector<float> out(kSampleRate / 60);
    long allocations = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < Mixer::kVoices; ++i) mixer.play(SoundId::Victory, 1.0f + 0.01f * static_cast<float>(i), 0.5f);
        const long before = bench::allocations();
        mixer.mix(out);
        allocations += bench::allocations() - before;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MixOneFrameFullVoices)->Unit(benchmark::kMicrosecond);

} // namespace
