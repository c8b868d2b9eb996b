// Fuzzes the template loader: the input is a template file beside the project's own, loaded
// with every template it places, instantiated into an empty scene and played for a few frames.
#include "fuzz_support.h"

#include "platform/core/load_error.h"
#include "platform/core/object_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ShadowAssets assets("templates/fuzz_input.json");
    auto engine = fuzz::quietEngine(assets.put(fuzz::asText(data, size)));
    engine->loadEmptyScene();
    try {
        engine->instantiate(*engine->assets().objectTemplate("fuzz_input"));
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::runFrames(*engine, 2);
    return 0;
}
