// Kills a process with SIGKILL at random moments while it saves the stored settings, again and
// again, and checks after each kill that the file holds one whole save: the last one the process
// finished, or the one it was finishing. SCENTSTACK_SAVE_KILLS sets the number of kills
// (SCENTSTACK_LONG=1 makes it 1,000; `make test-long`).
#include "platform/storage/file_io.h"
#include "platform/storage/stored_settings.h"
#include "helpers/save_loop.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::core::Log;
using platform::storage::LoadOutcome;
using platform::storage::StoredSettings;

int killCount() {
    if (const char* count = std::getenv("SCENTSTACK_SAVE_KILLS")) return std::max(1, std::atoi(count));
    const char* longMode = std::getenv("SCENTSTACK_LONG");
    return longMode != nullptr && std::string(longMode) == "1" ? 1000 : 40;
}

// One run of the helper, its standard output read through a pipe.
class SaveLoop {
public:
    explicit SaveLoop(const fs::path& file) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        m_out = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string program = SCENTSTACK_SAVE_LOOP;
        const std::string target = file.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
        const int spawned = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " + program);
    }
    SaveLoop(const SaveLoop&) = delete;
    SaveLoop& operator=(const SaveLoop&) = delete;
    ~SaveLoop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_out);
    }

    // Waits for the first finished save; false if none comes within the time.
    bool waitForFirstSave(std::chrono::milliseconds limit) {
        pollfd p{m_out, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(limit.count())) == 1 && readAvailable();
    }

    // Kills the process, reads what it reported, and returns its wait status.
    int killNow() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
        m_pid = -1;
        while (readAvailable()) {}
        return status;
    }

    // The rounds of the first and the last save the process reported as finished (0 if none).
    int firstReported() const { return m_text.empty() ? 0 : std::stoi(m_text.substr(0, m_text.find('\n'))); }
    int lastReported() const {
        const size_t end = m_text.rfind('\n');
        if (end == std::string::npos || end == 0) return 0;
        size_t start = m_text.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        return std::stoi(m_text.substr(start, end - start));
    }

private:
    bool readAvailable() {
        char buffer[4096];
        ssize_t count = ::read(m_out, buffer, sizeof buffer);
        if (count <= 0) return false;
        m_text.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_text;
};

class CrashSafeSaveTest : public ::testing::Test {
protected:
    fs::path settingsFile() const { return temp.path() / "data" / "settings.json"; }

    // Every name in the data folder other than the settings file and the one temporary file.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        const fs::path temporary = platform::storage::temporaryPathFor(settingsFile());
        for (const auto& entry : fs::directory_iterator(settingsFile().parent_path()))
            if (entry.path() != settingsFile() && entry.path() != temporary) stray.push_back(entry.path().filename().string());
        return stray;
    }

    // Loads a copy of the file in a folder of its own (so the temporary file that the next run
    // must clean up stays where it is) and returns the round it holds, checking that every value
    // belongs to that one round.
    int roundOnDisk(int kill) {
        const fs::path copy = temp.path() / "check" / "settings.json";
        fs::create_directories(copy.parent_path());
        fs::copy_file(settingsFile(), copy, fs::copy_options::overwrite_existing);
        Log log;
        log.setEcho(false);
        StoredSettings stored(copy, log);
        const LoadOutcome outcome = stored.load();
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << "after kill " << kill << ": "
                                                << (log.lines().empty() ? "" : log.lines().back().text);
        const int round = stored.getInt("round", -1);
        std::vector<std::pair<std::string, int>> expected;
        for (const auto& entry : save_loop::roundValues(round)) expected.push_back(entry);
        EXPECT_EQ(stored.entries(), expected) << "after kill " << kill << ": the file mixes rounds";
        return round;
    }

    storage_test::TempFolder temp;
};

TEST_F(CrashSafeSaveTest, EveryKillLeavesTheLastOrTheNextWholeSave) {
    fs::create_directories(settingsFile().parent_path());
    const int kills = killCount();
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int round = 0;
    int killsWithTemporary = 0;
    int killsAfterRename = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        SaveLoop loop(settingsFile());
        // One kill in four is timed from the start, so that some land while the process starts up,
        // loads and cleans up after the previous kill; the others land in the middle of its saves.
        const bool early = kill % 4 == 0;
        if (!early) {
            ASSERT_TRUE(loop.waitForFirstSave(std::chrono::seconds(20))) << "the save loop reported no save, kill " << kill;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        const int status = loop.killNow();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the save loop ended by itself before kill " << kill << " (status " << status << ")";

        const int reported = loop.lastReported();
        if (reported > 0) {
            ASSERT_EQ(loop.firstReported(), round + 1) << "kill " << kill << ": the run did not go on from the saved round";
        }
        const int finished = reported > 0 ? reported : round;
        const int onDisk = fs::exists(settingsFile()) ? roundOnDisk(kill) : 0;
        ASSERT_TRUE(onDisk == finished || onDisk == finished + 1)
            << "kill " << kill << ": the file holds round " << onDisk << ", the runs had finished round " << finished;
        if (onDisk == finished + 1) ++killsAfterRename;
        if (fs::exists(platform::storage::temporaryPathFor(settingsFile()))) ++killsWithTemporary;
        const std::vector<std::string> stray = strayFiles();
        ASSERT_TRUE(stray.empty()) << "kill " << kill << " left " << stray.front() << " behind";
        round = onDisk;
    }
    RecordProperty("kills", kills);
    RecordProperty("killsWithTemporary", killsWithTemporary);
    RecordProperty("killsAfterRename", killsAfterRename);
    std::printf("%d kills, %d of them during a write (a temporary file left), %d between the rename and the report; "
                "last round %d\n",
                kills, killsWithTemporary, killsAfterRename, round);
    ASSERT_GT(round, 0) << "no save ever finished";

    // The next start removes the interrupted save's temporary file and finds the last whole save.
    Log log;
    log.setEcho(false);
    StoredSettings next(settingsFile(), log);
    ASSERT_EQ(next.load(), LoadOutcome::Loaded);
    EXPECT_EQ(next.getInt("round", -1), round);
    EXPECT_FALSE(fs::exists(platform::storage::temporaryPathFor(settingsFile())));
}

} // namespace
