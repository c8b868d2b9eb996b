// Fuzzes the level files that scenes include: the input is a level file beside the project's
// own, included by the game scene in place of its first level, loaded and played for a few frames.
#include "fuzz_support.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "platform/core/load_error.h"

namespace {

// The game scene's text with its first level include naming the fuzzed file, so that the level
// under test meets the objects (and the other levels) a real level refers to and is met by.
std::string sceneIncludingTheInput() {
    std::ifstream in(app::defaultAssetsDir() / "scenes" / "Runner.json", std::ios::binary);
    nlohmann::json scene = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    bool placed = false;
    auto walk = [&](auto& self, nlohmann::json& list) -> void {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->is_object() && it->contains("include")) {
                if (!placed) (*it)["include"] = "@levels/fuzz_input";
                placed = true;
            } else if (it->is_object() && it->contains("children")) {
                self(self, (*it)["children"]);
            }
        }
    };
    walk(walk, scene["objects"]);
    return scene.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ShadowAssets assets("levels/fuzz_input.json");
    static const std::filesystem::path scene = [] {
        const std::filesystem::path file = fuzz::scratchFolder() / "fuzz_level_scene.json";
        fuzz::writeBytes(file, sceneIncludingTheInput());
        return file;
    }();
    auto engine = fuzz::quietEngine(assets.put(fuzz::asText(data, size)));
    try {
        engine->loadScene(scene.string());
    } catch (const platform::core::LoadError& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::runFrames(*engine, 3);
    return 0;
}
