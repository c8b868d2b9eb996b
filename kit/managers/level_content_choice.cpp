/*
 * Turns the saved counter of a game type into what to play: a content entry or a position in a
 * list of levels. savedLevelCounter supplies a number of at least 1, which the two choosers take
 * as their counter. Both let test mode override the counter, play the main list once and then
 * cycle through the repeat list. Unusable level data leads to a warning and a fallback, and
 * nothing is written back to the save.
 */
#include "kit/managers/level_content_choice.h"

#include <string>

#include "kit/save/save_system.h"
#include "platform/core/log.h"

namespace Reusable::Managers {

namespace {

// A value without a name still gets a readable text, such as "game type 7".
std::string typeName(Enumeration::LevelType type) {
    if (const char* n = platform::core::enumName(type)) return n;
    return "game type " + std::to_string(Enumeration::levelTypeNumber(type));
}

// The shared fallback: scans allLevels before repeatLevels and skips unset entries, so the result
// is empty only when both lists hold nothing usable.
LevelContent firstSetEntry(const LevelContentChoice& c, const std::string& why, platform::core::Log& log) {
    for (const auto* list : {&c.allLevels, &c.repeatLevels}) {
        for (size_t i = 0; i < list->size(); ++i) {
            if (!(*list)[i]) continue;
            log.warning(std::string(c.manager) + ": " + why + "; playing " +
                        (list == &c.allLevels ? "allLevels[" : "repeatLevels[") + std::to_string(i) + "] instead");
            return (*list)[i];
        }
    }
    log.warning(std::string(c.manager) + ": " + why + ", and neither allLevels nor repeatLevels holds an entry; "
                "the level content stays empty");
    return {};
}

} // namespace

int savedLevelCounter(const char* manager, Enumeration::LevelType levelType, platform::core::Log& log) {
    const std::vector<int>& counters = Save::SaveSystem::Instance()->currentLevelsForEachGameType;
    const int number = Enumeration::levelTypeNumber(levelType);
    // The enum may hold a number cast from elsewhere and the vector may be shorter than expected,
    // so both ends are checked before indexing.
    if (number < 0 || number >= static_cast<int>(counters.size())) {
        log.warning(std::string(manager) + ": the save system holds no counter for " + typeName(levelType) +
                    "; playing it as counter 1");
        return 1;
    }
    const int n = counters[static_cast<size_t>(number)];
    if (n < 1) {
        log.warning(std::string(manager) + ": the saved counter of " + typeName(levelType) + " is " +
                    std::to_string(n) + ", below 1; playing it as counter 1");
        return 1;
    }
    return n;
}

LevelContent chooseLevelContent(const LevelContentChoice& c, int counter, platform::core::Log& log) {
    if (c.testMode) {
        if (c.levelType1ToTest) return c.levelType1ToTest;
        return firstSetEntry(c, "test mode is on but levelType1ToTest is not set", log);
    }
    // Counters start at 1; the offset says whether this manager's lists start at 0 or 1.
    const long long i = static_cast<long long>(counter) - c.counterOffset;
    const long long all = static_cast<long long>(c.allLevels.size());
    const long long repeat = static_cast<long long>(c.repeatLevels.size());
    std::string where;
    // With 5 entries in allLevels, 3 in repeatLevels and an offset of 1, counter 5 gives i = 4,
    // the last first-pass entry. Counter 6 gives i = 5 and 5 % 3 = 2, so the cycle begins at
    // repeatLevels[2], not at [0].
    if (i >= 0 && i < all) {
        where = "allLevels[" + std::to_string(i) + "]";
        if (const LevelContent& e = c.allLevels[static_cast<size_t>(i)]) return e;
    } else if (i >= 0 && repeat > 0) {
        // The remainder of i itself, not of i minus the first pass: the cycle's phase is part of
        // the saved progress of every existing player.
        const long long k = i % repeat;
        where = "repeatLevels[" + std::to_string(k) + "]";
        if (const LevelContent& e = c.repeatLevels[static_cast<size_t>(k)]) return e;
    } else {
        return firstSetEntry(c, "counter " + std::to_string(counter) + " of " + typeName(c.levelType) +
                                    " is past allLevels (" + std::to_string(all) + " entries) and repeatLevels is empty",
                             log);
    }
    // Reached when the index was valid but its entry is unset; `where` names that slot in the
    // warning.
    return firstSetEntry(c, where + " is not set", log);
}

int chooseLevelPosition(const LevelPositionChoice& c, int counter, platform::core::Log& log) {
    const long long n = static_cast<long long>(c.levels);
    // Must come first: the fallback below answers position 0, which exists only in a list that
    // isn't empty.
    if (n == 0) {
        log.warning(std::string(c.manager) + ": the list of levels is empty; no level to play");
        return -1;
    }
    auto first = [&](const std::string& why) {
        log.warning(std::string(c.manager) + ": " + why + "; playing the first level of the list instead");
        return 0;
    };
    long long i = static_cast<long long>(counter) - 1;
    if (c.testMode) {
        if (!c.levelType1ToTest) return first("test mode is on but levelType1ToTest is not set");
        // The tested entry's levelIndex replaces the counter's index, and the repeat list plays no
        // part.
        i = c.levelType1ToTest->levelIndex;
        if (i < 0 || i >= n) return first("levelType1ToTest's levelIndex " + std::to_string(i) + " is outside the list of " + std::to_string(n) + " levels");
        return static_cast<int>(i);
    }
    // A counter below 1 plays position 0 without a warning.
    if (i < n) return static_cast<int>(i < 0 ? 0 : i);
    if (c.repeatLevels.empty())
        return first("counter " + std::to_string(counter) + " of " + typeName(c.levelType) + " is past the list of " +
                     std::to_string(n) + " levels and none repeats");
    // Repeat entries are positions, not levels: with 5 levels and repeats {1, 3, 4}, counter 7
    // gives i = 6, k = 0 and position 1. The position comes from data, so it is checked against
    // the list before use.
    const long long k = i % static_cast<long long>(c.repeatLevels.size());
    const long long at = c.repeatLevels[static_cast<size_t>(k)];
    if (at < 0 || at >= n) return first("repeat entry " + std::to_string(k) + " names position " + std::to_string(at) + ", outside the list of " + std::to_string(n) + " levels");
    return static_cast<int>(at);
}

} // namespace Reusable::Managers
