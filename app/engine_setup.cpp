#include "app/engine_setup.h"

#include "platform/assets/file_asset_source.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/recording_haptic_backend.h"
#include "platform/storage/settings_service.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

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
} // namespace

std::filesystem::path defaultAssetsDir() { return SCENTSTACK_ASSETS_DIR; }

std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup) {
    using platform::core::FrameStage;
    auto source = std::make_shared<platform::assets::FileAssetSource>(setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir);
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
    return engine;
}

} // namespace app
