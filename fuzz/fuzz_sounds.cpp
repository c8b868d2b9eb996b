// Fuzzes the sounds file: the input is read as assets/audio/Sounds.json, and a file that is
// accepted is synthesised whole, as a window run does at start-up.
#include "fuzz_support.h"

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"
#include "platform/core/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto bank = platform::audio::parseSoundBank(std::string(fuzz::asText(data, size)), "audio/Sounds.json");
        const auto made = platform::audio::synthesizeBank(bank);
        for (const auto& sound : made.sounds)
            for (float s : sound)
                if (!(s >= -1.0f && s <= 1.0f)) __builtin_trap();
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error);
    }
    return 0;
}
