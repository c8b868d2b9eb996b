// The player's progress between launches: read from the stored settings when the scene is
// created, advanced and written at once on every completed level, optionally wiped at quit.
#pragma once

#include <vector>

#include "kit/enumeration/level_type.h"
#include "kit/singleton/non_persistent_singleton.h"

namespace platform::storage {
class StoredSettings;
}

namespace Reusable::Save {

class SaveSystem : public Singleton::NonPersistentSingleton<SaveSystem> {
    SCENTSTACK_TYPE(SaveSystem)

public:
    // When true, the stored progress is deleted when the application quits.
    bool resetSaveFile = false;
    // One counter per LevelType, indexed by its number; as read at creation.
    std::vector<int> currentLevelsForEachGameType;
    // Overall level number; one up per completion in this scene.
    int currentLevel = 0;
    // A completion in this scene has advanced currentLevel (so the completed one is currentLevel - 1).
    bool levelCountIncreased = false;

    // Reads the counters and the overall level (absent keys read as 1).
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onQuit() override;

    // Completion handler: advances currentLevel, stores it and the game type's counter + 1, credits
    // the scene's CoinBank reward (if any, once) into the same write, and saves at once. Every call
    // advances again; there is no guard against repeats.
    void LevelCompleted(Enumeration::LevelType levelType);

    static void describe(platform::core::TypeBuilder<SaveSystem>& t);

private:
    platform::storage::StoredSettings& stored() const;
};

} // namespace Reusable::Save
