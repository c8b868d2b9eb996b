// Fuzzes the settings-asset loader: the input is a settings file beside the project's own, built
// into its settings class (which may name other settings assets and templates).
#include "fuzz_support.h"

#include "platform/core/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ShadowAssets assets("settings/fuzz_input.json");
    auto engine = fuzz::quietEngine(assets.put(fuzz::asText(data, size)));
    try {
        engine->assets().settings("fuzz_input");
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error);
    }
    return 0;
}
