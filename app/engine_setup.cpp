#include "app/engine_setup.h"

#include "platform/assets/file_asset_source.h"
#include "platform/input/input_service.h"
#include "platform/storage/settings_service.h"

namespace app {

std::filesystem::path defaultAssetsDir() { return SCENTSTACK_ASSETS_DIR; }

std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup) {
    auto source = std::make_shared<platform::assets::FileAssetSource>(setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir);
    auto engine = std::make_unique<platform::core::Engine>(source);
    engine->random().reseed(setup.seed);
    engine->addService<platform::storage::SettingsService>(setup.dataDir, engine->log());
    engine->addService<platform::input::InputService>();
    return engine;
}

} // namespace app
