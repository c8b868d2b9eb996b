// Fuzzes the scene loader: the input is a scene file, loaded by path into the game's engine (its
// templates, settings and materials are the project's) and played for a few frames.
#include "fuzz_support.h"

#include "app/engine_setup.h"
#include "platform/core/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = fuzz::scratchFolder() / "fuzz_scene.json";
    fuzz::writeBytes(file, fuzz::asText(data, size));
    auto engine = fuzz::quietEngine(app::defaultAssetsDir());
    try {
        engine->loadScene(file.string());
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error); // refused with a message: what a bad file should get
        return 0;
    }
    fuzz::runFrames(*engine, 3);
    return 0;
}
