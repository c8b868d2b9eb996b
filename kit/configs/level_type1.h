// One level-content entry: which of the run controller's level objects a level plays.
#pragma once

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class LevelType1 : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(LevelType1)

public:
    // Position of the level object in the run controller's levelList.
    int levelIndex = 0;

    static void describe(platform::core::TypeBuilder<LevelType1>& t);
};

} // namespace Reusable::Configs
