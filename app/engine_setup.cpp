#include "app/engine_setup.h"

#include "game/level_list_file.h"
#include "game/level_map.h"
#include "kit/save/player_toggles.h"
#include "platform/assets/file_asset_source.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics_service.h"
#include "platform/services/display_options.h"
#include "platform/services/haptics_service.h"
#include "platform/services/recording_haptic_backend.h"
#include "platform/storage/settings_service.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "render/pipeline_setup.h"

namespace app {

namespace {
// Every scene starts the game's randomness and the screens' afresh from the run's seed, so that a
// level plays the same with the same seed and input whatever was played before it.
class SceneSeed : public platform::core::EngineService {
public:
    SceneSeed(platform::core::Engine& engine, unsigned long seed) : m_engine(engine), m_seed(seed) { reseed(); }
    void onSceneLoaded(platform::core::Scene&) override { reseed(); }

private:
    void reseed() {
        m_engine.random().reseed(m_seed);
        m_engine.screenRandom().reseed(m_seed ^ 0x5c4ee9u);
    }

    platform::core::Engine& m_engine;
    unsigned long m_seed;
};
// The renderer's features as the assets' "RenderSettings" asset sets them (the defaults without one).
void installRenderPipeline(platform::core::Engine& engine) {
    render::RenderSettings defaults;
    const render::RenderSettings* settings = &defaults;
    std::shared_ptr<const platform::core::SettingsAsset> asset;
    if (engine.assets().source().hasFile(std::string("settings/") + render::RenderSettings::kAssetName + ".json")) {
        asset = engine.assets().settings(render::RenderSettings::kAssetName);
        settings = dynamic_cast<const render::RenderSettings*>(asset.get());
        if (!settings) {
            engine.log().warning(std::string("settings/") + render::RenderSettings::kAssetName +
                                 ".json is not of type \"RenderSettings\"; the renderer keeps its defaults");
            settings = &defaults;
        }
    }
    render::installRenderPipeline(engine, *settings);
}
} // namespace

std::filesystem::path defaultAssetsDir() { return SCENTSTACK_ASSETS_DIR; }

const char* const kSoundsFile = "audio/Sounds.json";

std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup) {
    const std::filesystem::path assets = setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir;
    return makeEngine(setup, std::make_shared<platform::assets::FileAssetSource>(assets));
}

std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup, std::shared_ptr<platform::assets::FileAssetSource> source) {
    using platform::core::FrameStage;
    const std::filesystem::path assets = setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir;
    // Levels drawn in the level editor, and the list of levels, read as object lists.
    source->addObjectListTranslator(level_map::readLevelMap);
    source->addObjectListTranslator(level_list::readLevelList);
    auto engine = std::make_unique<platform::core::Engine>(source);
    engine->addService<SceneSeed>(*engine, setup.seed);
    engine->addService<platform::storage::SettingsService>(setup.dataDir, engine->log());
    engine->addService<platform::input::InputService>();
    engine->addService<platform::ui::UiSystem>(*engine);
    auto& physics = engine->addService<platform::physics::PhysicsWorld>();
    engine->addStageRunner(FrameStage::Physics, physics);
    auto& tweens = engine->addService<platform::tween::TweenSystem>();
    engine->addStageRunner(FrameStage::Tweens, tweens);
    // Headless runs record what would have vibrated, for the state dump.
    engine->addService<platform::services::HapticsService>(std::make_unique<platform::services::RecordingHapticBackend>(),
                                                          engine->time());
    engine->addService<platform::services::AnalyticsService>(setup.dataDir, engine->log(), engine->time());
    // Headless runs play on the null back end; a window run may give it a device (app/audio_setup.h).
    auto& audio = engine->addService<platform::audio::AudioService>(platform::audio::loadSoundBank(*source, kSoundsFile),
                                                                    engine->time(), engine->log());
    engine->addStageRunner(FrameStage::Render, audio);
    engine->addService<platform::services::DisplayOptions>();
    Reusable::Save::applyStoredToggles(*engine);
    installRenderPipeline(*engine);
    return engine;
}

} // namespace app
