// A third level manager of LevelManager's shape, for another game type: picks the scene's
// level content from the saved counter, runs its creation hook and announces the created level.
// Unlike LevelManager it indexes its lists with the counter itself and ignores the level start.
#pragma once

#include <vector>

#include "kit/configs/level_type1.h"
#include "kit/enumeration/level_type.h"
#include "kit/interfaces/i_level_manager.h"
#include "kit/managers/level3_creator.h"
#include "kit/singleton/non_persistent_singleton.h"
#include "platform/core/asset_ref.h"
#include "platform/core/ref.h"

namespace Reusable::Managers {

class Level3Manager : public Singleton::NonPersistentSingleton<Level3Manager>, public Interfaces::ILevelManager {
    SCENTSTACK_TYPE(Level3Manager)

public:
    bool testMode = false;
    platform::core::AssetRef<Configs::LevelType1> levelType1ToTest;
    platform::core::Ref<Level3Creator> levelCreator;
    Enumeration::LevelType levelType = Enumeration::LevelType::LevelType_1;
    std::vector<platform::core::AssetRef<Configs::LevelType1>> allLevels;
    std::vector<platform::core::AssetRef<Configs::LevelType1>> repeatLevels;
    platform::core::AssetRef<Configs::LevelType1> currentLevelType1Content;

    // The singleton step, then the creation work.
    void onCreate() override;
    // Chooses currentLevelType1Content; the counter indexes the lists unshifted (a fresh save
    // starts at allLevels[1]).
    void SetupLevelIndex() override;

    static void describe(platform::core::TypeBuilder<Level3Manager>& t);

private:
    void Initialize();
};

} // namespace Reusable::Managers
