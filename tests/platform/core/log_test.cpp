/*
 * Overfills a log and clears another, to show that the captured lines are a window over the newest
 * messages while the written count covers all that was ever logged.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::core::Log;
using platform::core::LogLevel;

TEST(LogCapture, KeepsOnlyTheMostRecentLinesInOrder) {
    Log log;
    log.setEcho(false);
    // More than two full windows, so lines are dropped over and over.
    const std::size_t total = Log::kKeptLines * 2 + 37;
    for (std::size_t i = 0; i < total; ++i) {
        const std::string text = "line " + std::to_string(i);
        if (i % 3 == 0) log.warning(text);
        else log.info(text);
    }

    ASSERT_EQ(log.lines().size(), Log::kKeptLines);
    EXPECT_EQ(log.writtenCount(), total);
    const std::size_t firstKept = total - Log::kKeptLines;
    for (std::size_t k = 0; k < log.lines().size(); ++k) {
        const std::size_t i = firstKept + k;
        ASSERT_EQ(log.lines()[k].text, "line " + std::to_string(i));
        ASSERT_EQ(log.lines()[k].level, i % 3 == 0 ? LogLevel::Warning : LogLevel::Info) << "line " << i;
    }
    EXPECT_FALSE(log.contains("line " + std::to_string(firstKept - 1))) << "dropped lines are gone";
    EXPECT_TRUE(log.contains("line " + std::to_string(total - 1)));
}

TEST(LogCapture, ClearEmptiesTheCaptureButNotTheCount) {
    Log log;
    log.setEcho(false);
    log.info("one");
    log.warning("two");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    log.info("three");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "three");
    EXPECT_EQ(log.writtenCount(), 3u);
}

} // namespace
