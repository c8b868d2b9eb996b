// Fuzzes the project settings: the input is assets/project.json; an engine that accepts it loads
// the project's sandbox scene with its creation order and plays a frame.
#include "fuzz_support.h"

#include "platform/core/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ShadowAssets assets("project.json");
    const std::filesystem::path& root = assets.put(fuzz::asText(data, size));
    std::unique_ptr<platform::core::Engine> engine;
    try {
        engine = fuzz::quietEngine(root);
        engine->loadScene("Sandbox");
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::runFrames(*engine, 1);
    return 0;
}
