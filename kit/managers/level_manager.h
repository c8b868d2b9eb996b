// The main level manager: picks the scene's level content from the saved counter of its game
// type, runs the creation hook, announces the created level and notes when play starts.
#pragma once

#include <vector>

#include "kit/configs/level_type1.h"
#include "kit/enumeration/level_type.h"
#include "kit/interfaces/i_level_manager.h"
#include "kit/managers/level_creator.h"
#include "kit/managers/level_order.h"
#include "kit/singleton/non_persistent_singleton.h"
#include "platform/core/asset_ref.h"
#include "platform/core/ref.h"

namespace Reusable::Managers {

class LevelManager : public Singleton::NonPersistentSingleton<LevelManager>, public Interfaces::ILevelManager {
    SCENTSTACK_TYPE(LevelManager)

public:
    // When true, the content is levelType1ToTest whatever the progress.
    bool testMode = false;
    platform::core::AssetRef<Configs::LevelType1> levelType1ToTest;
    platform::core::Ref<LevelCreator> levelCreator;
    Enumeration::LevelType levelType = Enumeration::LevelType::LevelType_1;
    // The first pass, in play order; then repeatLevels cycle.
    std::vector<platform::core::AssetRef<Configs::LevelType1>> allLevels;
    std::vector<platform::core::AssetRef<Configs::LevelType1>> repeatLevels;
    // When set, the play order comes from the scene's list of levels instead of the two lists
    // above (which then stay empty); test mode plays levelType1ToTest's levelIndex of it.
    platform::core::Ref<LevelOrder> levelOrder;
    // The content chosen for this scene.
    platform::core::AssetRef<Configs::LevelType1> currentLevelType1Content;
    // The level chosen: its position in levelOrder's levels, or currentLevelType1Content's
    // levelIndex; -1 when nothing could be chosen.
    int currentLevelIndex = -1;
    bool levelCompleted = false;
    bool gameOver = false;
    bool levelStarted = false;

    // The singleton step, then Initialize().
    void onCreate() override;
    // Chooses currentLevelType1Content from SaveSystem.Instance's counter of levelType.
    void SetupLevelIndex() override;

    static void describe(platform::core::TypeBuilder<LevelManager>& t);

protected:
    // The creation work: choose the content, run the creation hook, raise the level-created
    // event, and listen for the level start.
    virtual void Initialize();

private:
    void LevelStarted();
};

} // namespace Reusable::Managers
