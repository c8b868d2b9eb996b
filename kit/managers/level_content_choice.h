// How a level manager turns its game type's saved counter into one level-content entry; shared
// by the three managers, which differ only in whether the counter is shifted to a 0-based index.
#pragma once

#include <vector>

#include "kit/configs/level_type1.h"
#include "kit/enumeration/level_type.h"
#include "platform/core/asset_ref.h"

namespace platform::core {
class Log;
}

namespace Reusable::Managers {

using LevelContent = platform::core::AssetRef<Configs::LevelType1>;

struct LevelContentChoice {
    const char* manager;  // names the manager in warnings
    Enumeration::LevelType levelType;
    bool testMode;
    const LevelContent& levelType1ToTest;
    const std::vector<LevelContent>& allLevels;
    const std::vector<LevelContent>& repeatLevels;
    int counterOffset;  // subtracted from the counter to give the index into allLevels
};

// The saved counter of `levelType` from SaveSystem.Instance (throws MissingReference without
// one). A missing counter or one below 1 reads as 1, with a warning naming `manager`.
int savedLevelCounter(const char* manager, Enumeration::LevelType levelType, platform::core::Log& log);

// The content for `counter`: levelType1ToTest in test mode; else index i = counter - offset
// into allLevels, and past its end repeatLevels[i mod its length]. Where the list it needs is
// empty, or the entry there is unset, it takes the first set entry (allLevels, then
// repeatLevels) with a warning; with no entry at all it warns and returns an empty reference.
LevelContent chooseLevelContent(const LevelContentChoice& choice, int counter, platform::core::Log& log);

// The same rule over a list of levels (a scene's LevelOrder): `levels` positions in play order,
// then `repeatLevels` (positions into the list) cycling by the remainder of counter - 1 itself.
struct LevelPositionChoice {
    const char* manager;
    Enumeration::LevelType levelType;
    bool testMode;
    const LevelContent& levelType1ToTest;  // in test mode, its levelIndex is the position played
    size_t levels;
    const std::vector<int>& repeatLevels;
};

// The position to play for `counter` (which starts at 1). A repeat position outside the list, no
// repeat list past the end, or test mode with no entry to test plays position 0 with a warning;
// an empty list gives -1.
int chooseLevelPosition(const LevelPositionChoice& choice, int counter, platform::core::Log& log);

} // namespace Reusable::Managers
