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
// Every scene starts the game's randomness afresh from the run's seed, so that a level plays the
// same with the same seed and input whatever was played before it.
class SceneSeed : public platform::core::EngineService {
public:
    SceneSeed(platform::core::Random& random, unsigned long seed) : m_random(random), m_seed(seed) {}
    void onSceneLoaded(platform::core::Scene&) override { m_random.reseed(m_seed); }

private:
    platform::core::Random& m_random;
    unsigned long m_seed;
};
} // namespace

std::filesystem::path defaultAssetsDir() { return SCENTSTACK_ASSETS_DIR; }

std::unique_ptr<platform::core::Engine> makeEngine(const EngineSetup& setup) {
    using platform::core::FrameStage;
    auto source = std::make_shared<platform::assets::FileAssetSource>(setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir);
    auto engine = std::make_unique<platform::core::Engine>(source);
    engine->random().reseed(setup.seed);
    engine->addService<SceneSeed>(engine->random(), setup.seed);
    engine->addService<platform::storage::SettingsService>(setup.dataDir, engine->log());
    engine->addService<platform::input::InputService>();
    engine->addService<platform::ui::UiSystem>(*engine);
    auto& physics = engine->addService<platform::physics::PhysicsWorld>();
    engine->setStage(FrameStage::Physics, &physics);
    auto& tweens = engine->addService<platform::tween::TweenSystem>();
    engine->setStage(FrameStage::Tweens, &tweens);
    // Headless runs record what would have vibrated, for the state dump.
    engine->addService<platform::services::HapticsService>(std::make_unique<platform::services::RecordingHapticBackend>(),
                                                          engine->time());
    engine->addService<platform::services::AnalyticsService>(setup.dataDir, engine->log(), engine->time());
    return engine;
}

} // namespace app
