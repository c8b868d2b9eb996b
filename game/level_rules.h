// The layout rules a level keeps, checked on the level as the game built it (from a map or a
// level file alike): what the level check refuses before it plays a level.
#pragma once

#include <string>
#include <vector>

namespace platform::core {
class Engine;
}

// The rules the level switched on in the engine's game scene breaks, each in a sentence naming
// the object (by its path) and the rule; none when it keeps them all.
std::vector<std::string> checkLevelLayout(platform::core::Engine& engine);
