// What a hostile or broken data folder may hold: links at the files the game writes, a FIFO, a
// device, files beyond their size limit. Nothing outside the folder is read as the game's or
// written, nothing blocks, and each case is said naming the file.
#include "platform/storage/file_io.h"
#include "platform/storage/stored_settings.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::core::Log;
using platform::storage::LoadOutcome;
using platform::storage::StoredSettings;
using storage_test::readText;
using storage_test::TempFolder;
using storage_test::writeText;

namespace fs = std::filesystem;

namespace {

// Keeps the settings folder apart from a second temporary folder holding a bystander file, so a
// test can wipe and refill data and still check that the file elsewhere kept its text.
class HostileDataFolder : public ::testing::Test {
protected:
    HostileDataFolder() {
        log.setEcho(false);
        fs::create_directories(outsideFolder.path());
        writeText(outside(), "not the game's");
    }
    fs::path settingsFile() const { return data.path() / "settings.json"; }
    fs::path outside() const { return outsideFolder.path() / "precious.txt"; }
    bool warned(std::string_view text) const { return log.contains(std::string(text)); }

    TempFolder data;
    test_support::TempDir outsideFolder{"outside"};
    Log log;
};

// The first link exists before load(), so either load() or save() may clear it; what counts is
// that the write lands in a new regular file.
TEST_F(HostileDataFolder, ALinkAtTheTemporaryIsRemovedNotFollowed) {
    fs::create_symlink(outside(), data.path() / "settings.json.tmp");
    StoredSettings settings(settingsFile(), log);
    settings.load();
    settings.setInt("CURRENT_LEVEL", 4);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readText(outside()), "not the game's");
    // symlink_status looks at the path itself. Following it would also report a regular file for a
    // link to one, and the check would prove nothing.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile())));

    // Also when the link appears after start-up, between two saves.
    fs::create_symlink(outside(), data.path() / "settings.json.tmp");
    // No load() runs between planting this link and saving, so save() itself has to deal with it.
    settings.setInt("CURRENT_LEVEL", 5);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readText(outside()), "not the game's");
    StoredSettings again(settingsFile(), log);
    again.load();
    EXPECT_EQ(again.getInt("CURRENT_LEVEL", 0), 5);
}

// The target holds valid settings with level 9, so a load that followed the link would return
// Loaded and 9 instead of SetAside and the default 0.
TEST_F(HostileDataFolder, ALinkAtTheSettingsFileIsSetAsideAndNeverWrittenThrough) {
    writeText(outside(), R"({"CURRENT_LEVEL": 9})");
    fs::create_symlink(outside(), settingsFile());
    StoredSettings settings(settingsFile(), log);
    EXPECT_EQ(settings.load(), LoadOutcome::SetAside) << "a link's target is not read as the settings";
    EXPECT_EQ(settings.getInt("CURRENT_LEVEL", 0), 0);
    EXPECT_TRUE(warned("symbolic link")) << log.lines().back().text;
    // The link itself was renamed, not its target, which frees the path for the save below.
    EXPECT_TRUE(fs::is_symlink(data.path() / "settings.json.corrupt-1"));
    settings.setInt("CURRENT_LEVEL", 2);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readText(outside()), R"({"CURRENT_LEVEL": 9})");

    // The atomic write itself refuses a link at its target.
    fs::remove(settingsFile());
    // create_symlink fails on an existing path, hence the removal of the file just saved. Calling
    // writeFileAtomically directly skips load(), which would have moved the link away first.
    fs::create_symlink(outside(), settingsFile());
    const auto written = platform::storage::writeFileAtomically(settingsFile(), "{}");
    EXPECT_FALSE(written.replaced);
    EXPECT_NE(written.problem.find("symbolic link"), std::string::npos) << written.problem;
    EXPECT_EQ(readText(outside()), R"({"CURRENT_LEVEL": 9})");
}

// Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a load
// that did so would hang. The oversized file is valid JSON of 7 + 1048576 + 1 bytes, so only its
// size can condemn it.
TEST_F(HostileDataFolder, SettingsThatAreNotARegularFileOrTooLargeAreSetAsideWithoutWaiting) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a FIFO, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "it is a folder, not a regular file"},
        {"too large", [](const fs::path& p) { writeText(p, "{\"a\": 1" + std::string(StoredSettings::kMaxFileBytes, ' ') + "}"); },
         "larger than the 1048576 bytes"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty folder and, below, an empty log; otherwise the previous case's
        // file or warning could satisfy its checks.
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        c.make(settingsFile());
        log.clear();
        StoredSettings settings(settingsFile(), log);
        EXPECT_EQ(settings.load(), LoadOutcome::SetAside) << c.what;
        EXPECT_TRUE(warned(settingsFile().string())) << c.what;
        EXPECT_TRUE(warned(c.reason)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_FALSE(fs::exists(fs::symlink_status(settingsFile()))) << c.what << " is set aside";
    }
}

// The link to /dev/zero is followed and judged by its target, a device whose data never ends, so
// it must be refused by type and not by reading up to the limit. The limit is inclusive: the
// 5-byte file fails with a limit of 4 and is read whole with 5.
TEST(ReadFileText, OnlyRegularFilesWithinTheLimitAreRead) {
    TempFolder folder;
    const fs::path fifo = folder.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path zeros = folder.path() / "zeros.json";
    fs::create_symlink("/dev/zero", zeros);
    const fs::path exact = folder.path() / "exact.json";
    writeText(exact, "12345");
    const struct {
        fs::path file;
        std::size_t limit;
        const char* error;
    } cases[] = {
        {fifo, 100, "it is a FIFO, not a regular file"},
        {zeros, 100, "it is a character device, not a regular file"},
        {folder.path(), 100, "it is a folder, not a regular file"},
        {exact, 4, "it is larger than the 4 bytes this kind of file may have"},
        {exact, 5, ""},
    };
    for (const auto& c : cases) {
        const auto read = platform::storage::readFileText(c.file, c.limit);
        EXPECT_FALSE(read.missing) << c.file;
        EXPECT_EQ(read.error, c.error) << c.file;
        EXPECT_EQ(read.contents, *c.error ? "" : "12345") << c.file;
    }
    // A link is followed unless the reader refuses links at the path.
    const fs::path link = folder.path() / "link.json";
    // The same link is read both ways, so only the LinkAtPath argument can explain the different
    // results.
    fs::create_symlink(exact, link);
    EXPECT_EQ(platform::storage::readFileText(link, 100).contents, "12345");
    EXPECT_EQ(platform::storage::readFileText(link, 100, platform::storage::LinkAtPath::Refuse).error,
              "it is a symbolic link, which is not followed");
}

} // namespace
