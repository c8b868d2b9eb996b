// The nesting guard that runs before any recursive reader sees text from outside.
#include "platform/core/json_depth.h"

#include <string>

#include <gtest/gtest.h>

namespace platform::core {
namespace {

TEST(JsonDepth, FindsTheFirstBracketPastTheLimitOutsideStrings) {
    const struct {
        std::string text;
        std::optional<std::size_t> offset;
    } cases[] = {
        {"[[1], {\"a\": 2}]", std::nullopt},         // two levels at most
        {"[[[1]]]", 2},                             // the third bracket opens level 3
        {"{\"a\": {\"b\": {}}}", 12},
        {"[\"[[[[\", \"\\\"[[[\"]", std::nullopt},  // brackets in strings, after an escaped quote too
        {"]]]][[[", 6},                              // stray closers never make room
        {"[[[", 2},                                  // unclosed text is judged as far as it goes
    };
    for (const auto& c : cases) EXPECT_EQ(findNestingBeyond(c.text, 2), c.offset) << c.text;

    const std::string deep = std::string(1'000'000, '[');
    EXPECT_EQ(findNestingBeyond(deep, 256), 256u);
}

} // namespace
} // namespace platform::core
