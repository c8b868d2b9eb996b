/*
 * Each operation carries out the side effects of its flow step and then raises the matching
 * handler list. Start switches the music to the run mood, while completion and failure switch it
 * back to the screens mood. Bindings reach the same methods through the registered operation
 * names.
 */
#include "kit/actions/game_flow_actions.h"

#include <string>

#include "kit/actions/action_list_codec.h"
#include "kit/managers/level_manager.h"
#include "platform/audio/play_sound.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Actions {

void GameFlowActions::LevelStarted() {
    platform::audio::setMusicMood(engine(), platform::audio::MusicMood::Run);
    onLevelStarted.raise();
}

void GameFlowActions::LevelCreated() { onLevelCreated.raise(); }

void GameFlowActions::LevelCompleted(Enumeration::LevelType levelType) {
    // Set before the raise, so a handler that reads the flag already finds the level marked as
    // completed.
    Managers::LevelManager::Instance()->levelCompleted = true;
    platform::audio::setMusicMood(engine(), platform::audio::MusicMood::Screens);
    onLevelCompleted.raise(levelType);
}

void GameFlowActions::LevelFailed() {
    Managers::LevelManager::Instance()->gameOver = true;
    platform::audio::setMusicMood(engine(), platform::audio::MusicMood::Screens);
    onLevelFailed.raise();
}

void GameFlowActions::LevelCompletedByNumber(int levelType) {
    const auto type = static_cast<Enumeration::LevelType>(levelType);
    // A cast can yield a value outside the enum: 2 passes as LevelType_3, while 3 or -1 is logged
    // and changes no flag, music or handler.
    if (!Enumeration::isLevelType(type)) {
        log().warning("GameFlowActions: LevelCompleted was bound with game type " + std::to_string(levelType) +
                      ", which is none of 0, 1, 2; the call is ignored");
        return;
    }
    LevelCompleted(type);
}

} // namespace Reusable::Actions

SCENTSTACK_REGISTER(Reusable::Actions::GameFlowActions, platform::core::Behaviour, "GameFlowActions")

void Reusable::Actions::GameFlowActions::describe(platform::core::TypeBuilder<GameFlowActions>& t) {
    SCENTSTACK_FIELDS(t, onLevelStarted, onLevelCreated, onLevelCompleted, onLevelFailed);
    t.op("LevelStarted", &GameFlowActions::LevelStarted)
        .op("LevelCreated", &GameFlowActions::LevelCreated)
        .op("LevelCompleted", &GameFlowActions::LevelCompletedByNumber)
        .op("LevelFailed", &GameFlowActions::LevelFailed);
}
