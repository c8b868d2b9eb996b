// The per-scene hub of the four level-flow events: subsystems announce that a level was created,
// started, completed or failed, and learn of it by adding handlers to these lists.
#pragma once

#include "kit/actions/action_list.h"
#include "kit/enumeration/level_type.h"
#include "kit/singleton/non_persistent_singleton.h"

namespace Reusable::Actions {

class GameFlowActions : public Singleton::NonPersistentSingleton<GameFlowActions> {
    SCENTSTACK_TYPE(GameFlowActions)

public:
    ActionList<> onLevelStarted;
    ActionList<> onLevelCreated;
    ActionList<Enumeration::LevelType> onLevelCompleted;
    ActionList<> onLevelFailed;

    // Raises onLevelStarted.
    void LevelStarted();
    // Raises onLevelCreated.
    void LevelCreated();
    // Sets levelCompleted of LevelManager.Instance, then raises onLevelCompleted with `levelType`.
    // Throws MissingReference (before raising) when the scene has no LevelManager.
    void LevelCompleted(Enumeration::LevelType levelType);
    // Sets gameOver of LevelManager.Instance, then raises onLevelFailed; throws as above.
    void LevelFailed();

    static void describe(platform::core::TypeBuilder<GameFlowActions>& t);

private:
    // A binding passes the game type as its number (none: LevelType_1).
    void LevelCompletedByNumber(int levelType);
};

} // namespace Reusable::Actions
