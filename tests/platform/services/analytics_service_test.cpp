/*
 * Drives AnalyticsService against a real folder on disk and compares the lines of analytics.jsonl
 * with the events kept in memory. The fixture supplies an empty folder, a quiet log and a frame
 * clock, which the services built in a test share. A second service on the same folder stands for
 * a later run. The failure tests put an obstacle in the file's place or cap its size, then check
 * that events still reach memory and that the log says what went wrong.
 */
#include "platform/services/analytics_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

using namespace platform::services;
namespace fs = std::filesystem;

// A malformed or blank line makes parse throw and so fails the test instead of being skipped. A
// missing file gives an empty vector, so callers assert the size before they index.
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
        // The test name and process id keep tests running in parallel processes out of each
        // other's folders. Ids get reused, so whatever an earlier process left under the same name
        // is removed first.
        root = fs::temp_directory_path() /
               (std::string("scentstack-analytics-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        log.setEcho(false);
    }
    ~AnalyticsServiceTest() override {
        // The error_code overload reports failure without throwing; an exception leaving this
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    platform::core::Log log;
    platform::core::Time time;
};

TEST_F(AnalyticsServiceTest, FirstEventCreatesTheFolderAndEachEventIsOneLine) {
    const fs::path folder = root / "not" / "yet";
    AnalyticsService service(folder, log, time);
    EXPECT_FALSE(fs::exists(folder)); // nothing is touched before the first event

    // The first beginFrame leaves the frame number at 0 and the second makes it 1, so the started
    // event expects frame 0 and the two after it share frame 1.
    time.beginFrame(1.0f / 60);
    service.levelStarted(1);
    time.beginFrame(1.0f / 60);
    service.levelCompleted(1, {{"score", "12"}});
    service.levelFailed(2);

    const auto lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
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
        // The inner scope destroys this service before the next is built, as when one run ends
        // before another begins.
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
    // A regular file stands where the service needs a folder, so nothing can be created beneath
    // it. Unlike removed permissions, this also fails for a root user.
    const fs::path blocker = root / "file-in-the-way";
    std::ofstream(blocker) << "x";
    AnalyticsService service(blocker, log, time);

    EXPECT_NO_THROW(service.levelStarted(1));
    EXPECT_NO_THROW(service.levelCompleted(1));
    EXPECT_NO_THROW(service.levelFailed(2));

    // Three events but one log line: the first failure turns writing off, and the later events add
    // no warning of their own.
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
    EXPECT_EQ(dump["analytics"][0], nlohmann::json::parse(R"({"event":"level_started","level":3,"frame":0,"params":{}})"));
    EXPECT_EQ(dump["analytics"][1]["event"], "level_failed");
}

TEST_F(AnalyticsServiceTest, MemoryKeepsTheMostRecentEventsAndTheFileKeepsThemAll) {
    AnalyticsService service(root, log, time);
    // Going 450 past the limit forces the oldest events out. Levels count from 1, so levels 1 to
    // 450 are dropped and the first one kept is total - kKeptEvents + 1 = 451.
    const int total = static_cast<int>(AnalyticsService::kKeptEvents) + 450;
    for (int level = 1; level <= total; ++level) service.levelCompleted(level);

    ASSERT_EQ(service.events().size(), AnalyticsService::kKeptEvents);
    // The count covers dropped events too, so it matches the lines in the file and not the size of
    // events().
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

// Returns the text unparsed, because a torn record would make readLines throw.
std::vector<std::string> rawLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(AnalyticsServiceTest, AFullDiskLeavesNoPartOfAnEventAndTheNextRunStartsOnAFreshLine) {
    const fs::path file = root / "analytics.jsonl";
    {
        AnalyticsService service(root, log, time);
        service.levelStarted(1);
        // Measured while the service is still alive, so the first event must already have reached
        // the file and not sit in a buffer.
        const auto before = fs::file_size(file);
        // The file may grow by ten bytes only, as on a disk that fills in the middle of a line.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the service can handle.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The limit is a file size, not an amount to add, hence before + 10. Only the soft limit
        // is lowered, since an unprivileged process cannot raise its hard limit again.
        small.rlim_cur = before + 10;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        service.levelCompleted(1);
        // The limit holds for the whole process, so it is restored before anything else writes a
        // file.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(fs::file_size(file), before) << "the torn line is cut back";
        EXPECT_FALSE(service.writing());
        EXPECT_TRUE(log.contains("analytics: cannot write " + file.string())) << "said once, naming the file";
        ASSERT_EQ(service.events().size(), 2u) << "the event is still kept in memory";
    }
    AnalyticsService next(root, log, time);
    next.levelStarted(2);
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[1]["level"], 2);
}

TEST_F(AnalyticsServiceTest, ATornLastLineOfAnEarlierRunStaysApartFromTheNextEvent) {
    const fs::path file = root / "analytics.jsonl";
    { std::ofstream(file, std::ios::binary) << R"({"event":"level_started","level":1,"frame":0,"params":{}})" << "\n{\"event\":\"lev"; }
    // The file now ends in a fragment without a newline. Appending straight to it would fuse the
    // new event with the fragment and leave two lines, so the three expected below show that a
    // line break went in first.
    AnalyticsService service(root, log, time);
    service.levelFailed(7);
    const auto lines = rawLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"event":"lev)") << "the torn record is left as it was";
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], 7) << "the new event is a line of its own";
}

TEST_F(AnalyticsServiceTest, ALinkOrAFifoAtTheFileIsNeverWrittenThrough) {
    const fs::path file = root / "analytics.jsonl";
    const fs::path outside = root / "outside.txt";
    { std::ofstream(outside) << "keep"; }
    fs::create_symlink(outside, file);
    {
        AnalyticsService service(root, log, time);
        service.levelStarted(1);
        EXPECT_FALSE(service.writing());
        EXPECT_TRUE(log.contains(file.string() + ": it is a symbolic link")) << log.lines().back().text;
        EXPECT_EQ(service.events().size(), 1u);
    }
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");

    // Removes the link itself and not its target, which frees the name for the FIFO.
    fs::remove(file);
    // An ordinary blocking open of a FIFO for writing waits for a reader, so a service that used
    // one would hang this test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    AnalyticsService service(root, log, time);
    service.levelStarted(1); // returns at once: a FIFO without a reader is refused, not waited on
    EXPECT_FALSE(service.writing());
    EXPECT_TRUE(log.contains(file.string() + ": it is not a regular file")) << log.lines().back().text;
}

} // namespace
