// Puts an engine together for a run: its asset folder, data folder and every service and frame
// stage that the game needs. Tests use the same assembly as the runners.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"

namespace platform::assets {
class FileAssetSource;
}

namespace app {

struct EngineSetup {
    std::filesystem::path assetsDir;  // empty: the project's assets folder
    std::filesystem::path dataDir;    // resolved data folder
    unsigned long seed = 1;
};

// The engine with its services installed; throws LoadError when the project files are bad.
std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup);
// The same on a given asset source (the level check's, which swaps the list of levels for the
// level it checks); setup.assetsDir still names the folder of the sounds and the looks.
std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup, std::shared_ptr<platform::assets::FileAssetSource> source);
// The project's own assets folder.
std::filesystem::path defaultAssetsDir();
// The recipes of the sounds and the music, in the assets folder.
extern const char* const kSoundsFile;

} // namespace app
