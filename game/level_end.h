// The one way the finish and the multiplier zones end a level: a completion or a failure is
// raised only while the level manager has been neither completed nor failed in this scene.
#pragma once

namespace platform::core {
class Component;
}

// Raises LevelCompleted with LevelType_1 through GameFlowActions.Instance unless the level has
// ended already, first naming the level's reward to the scene's CoinBank (bottles the finish
// received, the multiplier reached). False if not raised; a missing hub or level manager is a warning naming `raiser`.
bool raiseLevelCompletedOnce(const platform::core::Component& raiser);
// Raises LevelFailed the same way.
bool raiseLevelFailedOnce(const platform::core::Component& raiser);
