/*
 * Checks that integer settings survive saving and loading, and that a damaged file, a failed save
 * or an interrupted one never costs the last good data. Each test drives a StoredSettings on a
 * file in its own temporary folder, then inspects the files beside it, the dirty flag and the
 * warnings in the fixture's log. What the next run would see is checked through a second store on
 * the same file. Obstacles are real files and folders planted at the paths a save uses, and their
 * timing matters, because load() itself clears a leftover temporary file and moves an unreadable
 * settings file away.
 */
#include "platform/storage/stored_settings.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using platform::core::Log;
using platform::core::LogLevel;
using platform::storage::LoadOutcome;
using platform::storage::StoredSettings;
using storage_test::readText;
using storage_test::TempFolder;
using storage_test::writeText;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    StoredSettingsTest() { log.setEcho(false); }

    std::filesystem::path settingsFile() const { return temp.path() / "settings.json"; }
    // Appends to the file name with +=, where / would make a child path: ".tmp" gives
    // settings.json.tmp in the same folder.
    std::filesystem::path besideSettings(std::string_view suffix) const {
        auto path = settingsFile();
        path += std::string(suffix);
        return path;
    }
    // A second instance on the same file, as the next run of the game would see it.
    int reloadedValue(std::string_view key, int defaultValue) {
        // A log of its own keeps this load's messages out of the warnings a test counts. The load
        // is not a passive look, though: it removes a leftover .tmp file and sets a damaged
        // settings file aside, so check for those before calling this.
        Log otherLog;
        otherLog.setEcho(false);
        StoredSettings other(settingsFile(), otherLog);
        other.load();
        return other.getInt(key, defaultValue);
    }
    // Returns copies of the texts in log order, so a result taken earlier does not change when
    // later saves log more.
    std::vector<std::string> warnings() const {
        std::vector<std::string> result;
        for (const auto& line : log.lines())
            if (line.level == LogLevel::Warning) result.push_back(line.text);
        return result;
    }

    TempFolder temp;
    Log log;
};

// Covers both ends of the int range and a stored 0, which must come back as an entry and not be
// mistaken for an absent key. The entries are expected in byte order, so capitals come before
// small letters whatever the order of the setInt calls.
TEST_F(StoredSettingsTest, ValuesSurviveARoundTripThroughTheFile) {
    StoredSettings settings(settingsFile(), log);
    ASSERT_EQ(settings.load(), LoadOutcome::Missing);
    settings.setInt("CURRENT_LEVEL", 7);
    settings.setInt("GAME_TYPE_0", -3);
    settings.setInt("max", std::numeric_limits<int>::max());
    settings.setInt("min", std::numeric_limits<int>::min());
    settings.setInt("displayStartCanvas", 0);
    ASSERT_TRUE(settings.save());

    Log otherLog;
    otherLog.setEcho(false);
    StoredSettings other(settingsFile(), otherLog);
    ASSERT_EQ(other.load(), LoadOutcome::Loaded);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(other.entries(), (Entries{{"CURRENT_LEVEL", 7},
                                        {"GAME_TYPE_0", -3},
                                        {"displayStartCanvas", 0},
                                        {"max", std::numeric_limits<int>::max()},
                                        {"min", std::numeric_limits<int>::min()}}));
    EXPECT_FALSE(other.dirty());
    EXPECT_TRUE(otherLog.lines().empty());
    EXPECT_TRUE(log.lines().empty());
}

// The keys are set as b, a, C and written as C, a, b, so the file's text depends only on its
// values and not on the history of changes.
TEST_F(StoredSettingsTest, FileIsPrettyPrintedInKeyOrder) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("b", 2);
    settings.setInt("a", 1);
    settings.setInt("C", 3);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readText(settingsFile()), "{\n  \"C\": 3,\n  \"a\": 1,\n  \"b\": 2\n}\n");
    EXPECT_FALSE(std::filesystem::exists(besideSettings(".tmp")));
}

// A first start is no fault: it is told apart from a damaged file by the outcome Missing and by
// the silent log.
TEST_F(StoredSettingsTest, MissingFileGivesDefaultsWithoutAMessage) {
    StoredSettings settings(settingsFile(), log);
    EXPECT_EQ(settings.load(), LoadOutcome::Missing);
    EXPECT_EQ(settings.getInt("CURRENT_LEVEL", 42), 42);
    EXPECT_FALSE(settings.hasKey("CURRENT_LEVEL"));
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_FALSE(settings.dirty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "loading must not create the file";
}

TEST_F(StoredSettingsTest, ChangesStayInMemoryUntilSave) {
    StoredSettings settings(settingsFile(), log);
    settings.load();
    settings.setInt("CURRENT_LEVEL", 1);
    ASSERT_TRUE(settings.save());
    EXPECT_FALSE(settings.dirty());

    settings.setInt("CURRENT_LEVEL", 2);
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(settings.getInt("CURRENT_LEVEL", 0), 2);
    // The second store reads the file, which still holds 1, while the first already answers 2 from
    // memory.
    EXPECT_EQ(reloadedValue("CURRENT_LEVEL", 0), 1);

    ASSERT_TRUE(settings.save());
    EXPECT_FALSE(settings.dirty());
    EXPECT_EQ(reloadedValue("CURRENT_LEVEL", 0), 2);
}

// Dirty follows the contents and not the calls: a setInt or delete that leaves the values as they
// were must not ask for another save. The store is saved between the steps so that each check
// starts from a clean flag.
TEST_F(StoredSettingsTest, OnlyRealChangesMakeTheStoreDirty) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("k", 5);
    ASSERT_TRUE(settings.save());

    settings.setInt("k", 5);
    EXPECT_FALSE(settings.dirty()) << "same value";
    settings.deleteKey("absent");
    EXPECT_FALSE(settings.dirty()) << "deleting a missing key";
    settings.deleteKey("k");
    EXPECT_TRUE(settings.dirty());
    ASSERT_TRUE(settings.save());
    settings.deleteAll();
    EXPECT_FALSE(settings.dirty()) << "deleting everything from an empty store";
}

TEST_F(StoredSettingsTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("a", 1);
    settings.setInt("b", 2);
    settings.setInt("c", 3);
    ASSERT_TRUE(settings.save());

    settings.deleteKey("b");
    EXPECT_FALSE(settings.hasKey("b"));
    EXPECT_EQ(settings.getInt("b", -1), -1);
    EXPECT_TRUE(settings.hasKey("a"));
    EXPECT_EQ(reloadedValue("b", -1), 2) << "not saved yet";
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(reloadedValue("b", -1), -1);
    EXPECT_EQ(reloadedValue("a", -1), 1);

    settings.deleteAll();
    EXPECT_TRUE(settings.entries().empty());
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(reloadedValue("a", -1), -1);
    EXPECT_EQ(reloadedValue("c", -1), -1);
    EXPECT_EQ(readText(settingsFile()), "{}\n");
}

// Loading replaces the whole set instead of merging: the changed key returns to its saved value,
// the key never saved disappears, and the flag is clean because memory matches the file again.
TEST_F(StoredSettingsTest, LoadReplacesUnsavedChanges) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("a", 1);
    ASSERT_TRUE(settings.save());
    settings.setInt("a", 9);
    settings.setInt("extra", 4);
    ASSERT_EQ(settings.load(), LoadOutcome::Loaded);
    EXPECT_EQ(settings.getInt("a", 0), 1);
    EXPECT_FALSE(settings.hasKey("extra"));
    EXPECT_FALSE(settings.dirty());
}

// The injected fault stops save() after the temporary file is written and before it is renamed
// over the settings. Unlike a rename that fails, it leaves the temporary file behind, as a killed
// process would.
TEST_F(StoredSettingsTest, CrashBetweenWriteAndRenameKeepsTheOldValue) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("CURRENT_LEVEL", 3);
    ASSERT_TRUE(settings.save());
    const std::string before = readText(settingsFile());

    settings.setInt("CURRENT_LEVEL", 4);
    settings.setFaultInjection(StoredSettings::Fault::CrashBeforeRename);
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.dirty());
    // These looks at the temporary file must come before reloadedValue, whose load() deletes it.
    ASSERT_TRUE(std::filesystem::exists(besideSettings(".tmp"))) << "the crash happens after the write";
    EXPECT_NE(readText(besideSettings(".tmp")).find("4"), std::string::npos);
    EXPECT_EQ(readText(settingsFile()), before);

    // The next run reads the last completed save and clears the leftover.
    EXPECT_EQ(reloadedValue("CURRENT_LEVEL", 0), 3);
    EXPECT_FALSE(std::filesystem::exists(besideSettings(".tmp")));

    // The failed save left the change in memory and the store dirty, so saving again is enough to
    // get level 4 into the file.
    settings.setFaultInjection(StoredSettings::Fault::None);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(reloadedValue("CURRENT_LEVEL", 0), 4);
}

// The leftover holds a newer level but is cut off mid-key. Only a completed rename makes a save
// count, so level 5 stands and the leftover is dropped without a warning.
TEST_F(StoredSettingsTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    writeText(settingsFile(), R"({"CURRENT_LEVEL": 5})");
    writeText(besideSettings(".tmp"), R"({"CURRENT_LEVEL": 6, "trunc)");
    StoredSettings settings(settingsFile(), log);
    ASSERT_EQ(settings.load(), LoadOutcome::Loaded);
    EXPECT_EQ(settings.getInt("CURRENT_LEVEL", 0), 5);
    EXPECT_FALSE(std::filesystem::exists(besideSettings(".tmp")));
    EXPECT_TRUE(warnings().empty());
}

// One damaged file and what its warning must say. The struct owns no text, so the pointers must
// refer to literals or to strings that live as long as the tests. The label becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct CorruptCase {
    const char* label;
    const char* contents;
    const char* fault;  // a fragment the warning must contain
};

// GoogleTest finds this by argument type, so it has to stay in the struct's namespace. Without it
// a parameter would be printed as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }

// Far deeper than any stack survives a recursive walk of: the file must be refused before one.
const std::string kDeepArrays = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
// Nothing here is ever closed, so the depth has to be noticed on the way in and not at the end of
// the text. Each level takes 5 characters, so the 33rd brace, the first beyond 32 levels, stands
// at column 32 * 5 + 1 = 161.
const std::string kDeepObjectsUnclosed = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "{\"k\":";
    return text;
}();

class CorruptSettingsTest : public StoredSettingsTest, public ::testing::WithParamInterface<CorruptCase> {};

// Every kind of damage must end the same way: no values taken over, not even the valid ones beside
// a bad one, the file moved to .corrupt-1 unchanged, and exactly one warning naming the file, the
// fault and the copy's place.
TEST_P(CorruptSettingsTest, FileIsSetAsideWithAWarningAndDefaultsAreUsed) {
    const CorruptCase& c = GetParam();
    writeText(settingsFile(), c.contents);

    StoredSettings settings(settingsFile(), log);
    ASSERT_EQ(settings.load(), LoadOutcome::SetAside);
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_EQ(settings.getInt("CURRENT_LEVEL", 11), 11);
    EXPECT_FALSE(settings.dirty());

    const auto aside = besideSettings(".corrupt-1");
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(readText(aside), c.contents) << "the damaged file must be kept byte for byte";

    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(settingsFile().string() + " is unreadable"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];

    // The game goes on: the next save writes a fresh file and keeps the set-aside copy.
    settings.setInt("CURRENT_LEVEL", 1);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(reloadedValue("CURRENT_LEVEL", 0), 1);
    EXPECT_EQ(readText(aside), c.contents);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptSettingsTest,
    ::testing::Values(
        CorruptCase{"TruncatedJson", "{\n  \"CURRENT_LEVEL\": 3,\n  \"GAME_TYPE_0\": ", "line 3, column"},
        CorruptCase{"SyntaxErrorMidFile", "{\n  \"a\": 1\n  \"b\": 2\n}\n", "line 3, column 5"},
        CorruptCase{"EmptyFile", "", "line 1, column 1"},
        CorruptCase{"TopLevelArray", "[1, 2, 3]", "the top level: expected an object of integer values, found an array"},
        CorruptCase{"TopLevelNumber", "17", "the top level: expected an object of integer values, found an integer"},
        CorruptCase{"StringValue", R"({"CURRENT_LEVEL": "3"})", R"("CURRENT_LEVEL": expected a 32-bit integer, found "3" (a string))"},
        CorruptCase{"FloatValue", R"({"ok": 1, "CURRENT_LEVEL": 2.5})", R"("CURRENT_LEVEL": expected a 32-bit integer, found 2.5 (a number))"},
        CorruptCase{"WholeFloatValue", R"({"CURRENT_LEVEL": 2.0})", "found 2.0 (a number)"},
        CorruptCase{"BooleanValue", R"({"flag": true})", R"("flag": expected a 32-bit integer, found true (a boolean))"},
        CorruptCase{"NullValue", R"({"flag": null})", R"("flag": expected a 32-bit integer, found null)"},
        CorruptCase{"NestedObject", R"({"flag": {"x": 1}})", "(an object)"},
        CorruptCase{"AboveInt32", R"({"CURRENT_LEVEL": 2147483648})", "2147483648, outside the 32-bit integer range"},
        CorruptCase{"BelowInt32", R"({"CURRENT_LEVEL": -2147483649})", "-2147483649, outside the 32-bit integer range"},
        CorruptCase{"BeyondInt64", R"({"CURRENT_LEVEL": 99999999999999999999})", "outside the 32-bit integer range"},
        CorruptCase{"DeepArrays", kDeepArrays.c_str(), "nested deeper than 32 levels at line 1, column 38"},
        CorruptCase{"DeepObjectsUnclosed", kDeepObjectsUnclosed.c_str(), "nested deeper than 32 levels at line 1, column 161"},
        CorruptCase{"RepeatedKey", R"({"CURRENT_LEVEL": 1, "CURRENT_LEVEL": 2})", "\"CURRENT_LEVEL\" appears more than once"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.label); });

// Both stores find their damage at the same path; the second must see that .corrupt-1 is taken and
// move on to .corrupt-2.
TEST_F(StoredSettingsTest, LaterDamagedFilesNeverOverwriteEarlierCopies) {
    writeText(settingsFile(), "first damage");
    StoredSettings first(settingsFile(), log);
    ASSERT_EQ(first.load(), LoadOutcome::SetAside);

    writeText(settingsFile(), "[\"second damage\"]");
    StoredSettings second(settingsFile(), log);
    ASSERT_EQ(second.load(), LoadOutcome::SetAside);

    EXPECT_EQ(readText(besideSettings(".corrupt-1")), "first damage");
    EXPECT_EQ(readText(besideSettings(".corrupt-2")), "[\"second damage\"]");
    EXPECT_TRUE(log.contains(besideSettings(".corrupt-2").string()));
}

// Numbers are tried upwards from 1, so the gap at 2 is filled instead of continuing after the
// highest, and neither neighbour is touched.
TEST_F(StoredSettingsTest, SetAsideTakesTheFirstFreeNumber) {
    writeText(besideSettings(".corrupt-1"), "old one");
    writeText(besideSettings(".corrupt-3"), "old three");
    writeText(settingsFile(), "{");
    StoredSettings settings(settingsFile(), log);
    ASSERT_EQ(settings.load(), LoadOutcome::SetAside);
    EXPECT_EQ(readText(besideSettings(".corrupt-1")), "old one");
    EXPECT_EQ(readText(besideSettings(".corrupt-2")), "{");
    EXPECT_EQ(readText(besideSettings(".corrupt-3")), "old three");
}

TEST_F(StoredSettingsTest, UnreadableFileIsSetAsideToo) {
    // A folder where the file should be cannot be read, whatever the user's rights.
    std::filesystem::create_directories(settingsFile() / "inside");
    // The folder is moved whole, with what it contains, which leaves the path free for the save
    // further down.
    StoredSettings settings(settingsFile(), log);
    ASSERT_EQ(settings.load(), LoadOutcome::SetAside);
    EXPECT_TRUE(std::filesystem::is_directory(besideSettings(".corrupt-1") / "inside"));
    EXPECT_TRUE(log.contains("cannot read it: it is a folder, not a regular file"));

    settings.setInt("a", 1);
    EXPECT_TRUE(settings.save());
    EXPECT_EQ(reloadedValue("a", 0), 1);
}

TEST_F(StoredSettingsTest, SaveCreatesTheDataFolder) {
    const auto file = temp.path() / "new" / "nested" / "settings.json";
    StoredSettings settings(file, log);
    EXPECT_EQ(settings.load(), LoadOutcome::Missing);
    settings.setInt("a", 1);
    ASSERT_TRUE(settings.save());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A path below a regular file counts as Missing on load, so the trouble first shows when save()
// tries to make the folders. The expected text comes from strerror because its wording differs
// between systems.
TEST_F(StoredSettingsTest, SaveIntoAnUncreatableFolderFailsWithAWarning) {
    // Tests may run as root, which ignores permissions; a regular file as parent stops anyone.
    writeText(temp.path() / "blocker", "not a folder");
    const auto file = temp.path() / "blocker" / "data" / "settings.json";
    StoredSettings settings(file, log);
    EXPECT_EQ(settings.load(), LoadOutcome::Missing);
    settings.setInt("a", 1);

    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.dirty());
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::strerror(ENOTDIR)), std::string::npos) << lines[0];
    EXPECT_EQ(readText(temp.path() / "blocker"), "not a folder");
}

TEST_F(StoredSettingsTest, FailedWriteLeavesTheOldFileUntouched) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("CURRENT_LEVEL", 1);
    ASSERT_TRUE(settings.save());
    const std::string before = readText(settingsFile());

    // A folder at the temporary path cannot be opened for writing, and the one inside it keeps a
    // plain remove from clearing it. The save therefore fails before it gets near the settings
    // file.
    std::filesystem::create_directories(besideSettings(".tmp") / "inside");
    settings.setInt("CURRENT_LEVEL", 2);
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(readText(settingsFile()), before);
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(settingsFile().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::strerror(EISDIR)), std::string::npos) << lines[0];
}

// Keeps a game that saves often from filling its log. Five failures at the temporary file give one
// warning, two failures at the rename give the second, and a failure after a good save gives the
// third.
TEST_F(StoredSettingsTest, ARepeatedSaveFailureIsSaidOnceAndAgainOnlyWhenItsReasonChanges) {
    StoredSettings settings(settingsFile(), log);
    settings.load();
    // Every save meets the same obstacle, as in a read-only data folder.
    std::filesystem::create_directories(besideSettings(".tmp") / "inside");
    for (int level = 1; level <= 5; ++level) {
        settings.setInt("CURRENT_LEVEL", level);
        EXPECT_FALSE(settings.save());
    }
    EXPECT_EQ(warnings().size(), 1u);

    std::filesystem::remove_all(besideSettings(".tmp"));
    // Moves the obstacle from the temporary file to the target, so the write now succeeds and the
    // rename fails, which is a different reason.
    std::filesystem::create_directories(settingsFile() / "inside");
    EXPECT_FALSE(settings.save());
    EXPECT_FALSE(settings.save());
    ASSERT_EQ(warnings().size(), 2u) << "a new reason is said";
    EXPECT_NE(warnings()[1].find("cannot replace"), std::string::npos) << warnings()[1];

    std::filesystem::remove_all(settingsFile());
    EXPECT_TRUE(settings.save());
    std::filesystem::create_directories(besideSettings(".tmp") / "inside");
    // The obstacle is the first one again. Its reason was said before, but the good save in
    // between makes it news.
    settings.setInt("CURRENT_LEVEL", 9);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(warnings().size(), 3u) << "a failure after a good save is said again";
}

// Renaming a file over a folder fails after the temporary file has been written, so save() has to
// delete that file itself. The folder in the way must stay as it was.
TEST_F(StoredSettingsTest, FailedRenameRemovesTheTemporaryFile) {
    StoredSettings settings(settingsFile(), log);
    settings.load();
    // Appears after loading, so only the save meets it.
    std::filesystem::create_directories(settingsFile() / "inside");
    settings.setInt("a", 1);

    EXPECT_FALSE(settings.save());
    EXPECT_FALSE(std::filesystem::exists(besideSettings(".tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile() / "inside"));
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot replace " + settingsFile().string()), std::string::npos) << lines[0];
}

TEST_F(StoredSettingsTest, KeyThatCannotBeWrittenAsJsonFailsTheSaveWithAWarning) {
    StoredSettings settings(settingsFile(), log);
    settings.setInt("ok", 1);
    ASSERT_TRUE(settings.save());
    // The byte 0xff never occurs in UTF-8, which JSON text requires, so this key has no written
    // form. The whole save fails instead of leaving the key out, and the file keeps the earlier
    // save.
    settings.setInt(std::string("bad\xff", 4), 2);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_EQ(reloadedValue("ok", 0), 1);
}

} // namespace

// The hook reads the file itself, so the check covers its timing as well: it runs after the new
// contents are in place and before save() returns, once for the save.
TEST_F(StoredSettingsTest, AfterSaveHookSeesTheWrittenFileAndNeverAFailedSave) {
    StoredSettings settings(settingsFile(), log);
    settings.load();
    std::vector<std::string> seen; // the file's contents each time the hook ran
    settings.setAfterSave([&] { seen.push_back(readText(settingsFile())); });
    settings.setInt("CURRENT_LEVEL", 4);
    ASSERT_TRUE(settings.save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"CURRENT_LEVEL\": 4"), std::string::npos) << seen[0];

    // A save that fails (its folder cannot be made) leaves the storage as it was: no write-back.
    writeText(temp.path() / "blocker", "not a folder");
    // The parent path is a regular file, so this store can never make its folder. Its separate
    // counter must stay at 0, because a hook run after a failed save would pass on contents that
    // were never written.
    StoredSettings blocked(temp.path() / "blocker" / "settings.json", log);
    int blockedCalls = 0;
    blocked.setAfterSave([&] { ++blockedCalls; });
    blocked.setInt("a", 1);
    EXPECT_FALSE(blocked.save());
    EXPECT_EQ(blockedCalls, 0);
}
