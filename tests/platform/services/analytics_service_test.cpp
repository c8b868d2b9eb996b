/*
 * Checks that each analytics event goes to two places: a line of JSON appended to analytics.jsonl,
 * and a bounded list in memory that the state dump shows. Each test builds its service on a
 * temporary folder, a silent log and a clock from the fixture, records level events, then compares
 * the file, the list and the dump. The clock supplies the frame number stored with an event, so
 * tests begin frames before recording when that number matters. A folder that cannot be written
 * must cost one warning and no events in memory.
 */
#include "platform/services/analytics_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

using namespace platform::services;
namespace fs = std::filesystem;

// Every line must be a complete JSON value by itself: parse throws on a blank or half-written line
// and so fails the test. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    AnalyticsServiceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time in separate folders.
        root = fs::temp_directory_path() /
               (std::string("scentstack-analytics-") + info->name() + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run could otherwise add its lines
        // to the counts.
        fs::remove_all(root);
        fs::create_directories(root);
        log.setEcho(false);
    }
    ~AnalyticsServiceTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the whole test program.
        fs::remove_all(root, ignored);
    }

    fs::path root;
    platform::core::Log log;
    platform::core::Time time;
};

TEST_F(AnalyticsServiceTest, FirstEventCreatesTheFolderAndEachEventIsOneLine) {
    // Two missing levels, so the service has to create the parents as well.
    const fs::path folder = root / "not" / "yet";
    AnalyticsService service(folder, log, time);
    EXPECT_FALSE(fs::exists(folder)); // nothing is touched before the first event

    // The first frame begun is number 0 and the second is 1; the last two events share frame 1.
    time.beginFrame(1.0f / 60);
    service.levelStarted(1);
    time.beginFrame(1.0f / 60);
    service.levelCompleted(1, {{"score", "12"}});
    service.levelFailed(2);

    // The service is still alive here, so events must reach the file as they are recorded, not
    // when it is destroyed.
    const auto lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Comparing parsed values leaves key order and spacing free, but "params" must be present even
    // when empty.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_started","level":1,"frame":0,"params":{}})"));
    EXPECT_EQ(lines[1],
              nlohmann::json::parse(R"({"event":"level_completed","level":1,"frame":1,"params":{"score":"12"}})"));
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"event":"level_failed","level":2,"frame":1,"params":{}})"));
    ASSERT_EQ(service.events().size(), 3u);
    EXPECT_EQ(service.events()[1].params.at("score"), "12");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsServiceTest, ALaterRunAppendsToTheSameFile) {
    {
        // The inner scope destroys the first service before the second starts, as between two runs
        // of the program.
        AnalyticsService first(root, log, time);
        first.levelStarted(4);
    }
    AnalyticsService second(root, log, time);
    second.levelCompleted(4);
    const auto lines = readLines(root / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(second.events().size(), 1u); // memory holds this run's events only
}

TEST_F(AnalyticsServiceTest, AWriteFailureIsOneWarningAndEventsStayInMemory) {
    const fs::path blocker = root / "file-in-the-way";
    // A regular file where the folder should be makes creating it fail for any user, which denied
    // permissions would not do for root.
    std::ofstream(blocker) << "x";
    AnalyticsService service(blocker, log, time);

    EXPECT_NO_THROW(service.levelStarted(1));
    EXPECT_NO_THROW(service.levelCompleted(1));
    EXPECT_NO_THROW(service.levelFailed(2));

    // Three events failed to reach the disk, yet only the first may warn.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, platform::core::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("analytics.jsonl"), std::string::npos) << log.lines()[0].text;
    EXPECT_FALSE(service.writing());
    ASSERT_EQ(service.events().size(), 3u);
    EXPECT_EQ(service.events()[2].event, "level_failed");
    EXPECT_EQ(service.events()[2].level, 2);
}

TEST_F(AnalyticsServiceTest, DumpListsEveryEvent) {
    AnalyticsService service(root, log, time);
    service.levelStarted(3);
    service.levelFailed(3);
    nlohmann::json dump = nlohmann::json::object();
    service.dumpState(dump);
    ASSERT_TRUE(dump["analytics"].is_array());
    ASSERT_EQ(dump["analytics"].size(), 2u);
    // No frame has begun in this test, and the event still carries frame 0.
    EXPECT_EQ(dump["analytics"][0], nlohmann::json::parse(R"({"event":"level_started","level":3,"frame":0,"params":{}})"));
    EXPECT_EQ(dump["analytics"][1]["event"], "level_failed");
}

TEST_F(AnalyticsServiceTest, MemoryKeepsTheMostRecentEventsAndTheFileKeepsThemAll) {
    AnalyticsService service(root, log, time);
    // Going 450 past the limit drops levels 1 to 450, so the oldest event kept is level 451.
    const int total = static_cast<int>(AnalyticsService::kKeptEvents) + 450;
    for (int level = 1; level <= total; ++level) service.levelCompleted(level);

    ASSERT_EQ(service.events().size(), AnalyticsService::kKeptEvents);
    // The count includes the events already dropped from memory.
    EXPECT_EQ(service.recordedCount(), static_cast<uint64_t>(total));
    EXPECT_EQ(service.events().front().level, total - static_cast<int>(AnalyticsService::kKeptEvents) + 1)
        << "the oldest events go first";
    EXPECT_EQ(service.events().back().level, total);
    nlohmann::json dump = nlohmann::json::object();
    service.dumpState(dump);
    ASSERT_EQ(dump["analytics"].size(), AnalyticsService::kKeptEvents);
    EXPECT_EQ(dump["analytics"].back()["level"], total);
    const auto lines = readLines(root / "analytics.jsonl");
    ASSERT_EQ(lines.size(), static_cast<size_t>(total));
    EXPECT_EQ(lines.front()["level"], 1);
}

} // namespace
