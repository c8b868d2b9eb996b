// One level-content entry: which of the run controller's level objects a level plays.
#pragma once

#include "platform/core/assets_types.h"
#include "platform/core/type_builder.h"

namespace Reusable::Configs {

class LevelType1 : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(LevelType1)

public:
    // Position of the level object in the run controller's levelList.
    int levelIndex = 0;

    static void describe(platform::core::TypeBuilder<LevelType1>& t) { t.field("levelIndex", &LevelType1::levelIndex); }
};

} // namespace Reusable::Configs
