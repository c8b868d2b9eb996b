// The one way the kit's behaviours reach the configuration assets of a scene: readers go through
// GameConfigBehaviour.Instance each time and cache nothing.
#pragma once

#include "kit/configs/game_config.h"
#include "kit/configs/runner_touch_config.h"
#include "kit/configs/swipe_config.h"
#include "kit/configs/template_holder.h"
#include "kit/singleton/non_persistent_singleton.h"
#include "platform/core/asset_ref.h"

namespace Reusable::Singleton {

class GameConfigBehaviour : public NonPersistentSingleton<GameConfigBehaviour> {
    SCENTSTACK_TYPE(GameConfigBehaviour)

public:
    platform::core::AssetRef<Configs::GameConfig> cfg;
    platform::core::AssetRef<Configs::RunnerTouchConfig> runnerTouchCfg;
    platform::core::AssetRef<Configs::SwipeConfig> swipeConfig;
    platform::core::AssetRef<Configs::TemplateHolder> templates;

    static void describe(platform::core::TypeBuilder<GameConfigBehaviour>& t);
};

} // namespace Reusable::Singleton
