// The play position a saved counter chooses from a list of levels: the list in order, then its
// repeat levels by the remainder of counter - 1 itself, and the fallbacks with their warnings.
#include <gtest/gtest.h>

#include "kit/managers/level_content_choice.h"
#include "platform/core/log.h"

namespace {

using Reusable::Managers::chooseLevelPosition;

TEST(LevelPosition, PlaysTheListThenItsRepeatLevels) {
    const Reusable::Managers::LevelContent none;
    const std::vector<int> repeat = {3, 4};
    struct Case {
        int counter;
        int expected;
    };
    // Five levels, the last two repeating: 6 is i = 5, 5 mod 2 = 1, so position 4 (Level05).
    for (Case c : {Case{1, 0}, Case{4, 3}, Case{5, 4}, Case{6, 4}, Case{7, 3}, Case{8, 4}, Case{0, 0}}) {
        platform::core::Log log;
        log.setEcho(false);
        EXPECT_EQ(chooseLevelPosition({"LevelManager", Reusable::Enumeration::LevelType::LevelType_1, false, none, 5, repeat}, c.counter, log),
                  c.expected)
            << "counter " << c.counter;
        EXPECT_TRUE(log.lines().empty()) << "counter " << c.counter;
    }
}

TEST(LevelPosition, FallsBackToTheFirstLevelWithAWarning) {
    const Reusable::Managers::LevelContent none;
    struct Case {
        const char* what;
        size_t levels;
        std::vector<int> repeat;
        int counter;
        int expected;
        const char* warning;
    };
    const Case cases[] = {
        {"past the end with nothing repeating", 3, {}, 4, 0, "past the list of 3 levels and none repeats"},
        {"a repeat position outside the list", 3, {7}, 5, 0, "names position 7, outside the list of 3 levels"},
        {"an empty list", 0, {}, 1, -1, "the list of levels is empty"},
    };
    for (const Case& c : cases) {
        platform::core::Log log;
        log.setEcho(false);
        EXPECT_EQ(chooseLevelPosition({"LevelManager", Reusable::Enumeration::LevelType::LevelType_1, false, none, c.levels, c.repeat},
                                      c.counter, log),
                  c.expected)
            << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
    }
}

} // namespace
