/*
 * Checks where the data folder is looked for and how it is created. The table of cases passes
 * resolveDataFolder an option and an environment built from a map, so their results do not depend
 * on the machine; a further test compares the default lookup with the real environment. The
 * ensureFolder tests work on disk in a temporary folder and read its result as an optional error
 * text, where nullopt means the folder is there.
 */
#include "platform/storage/data_folder.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>

using platform::storage::ensureFolder;
using platform::storage::EnvLookup;
using platform::storage::resolveDataFolder;

namespace {

struct ResolveCase {
    // Doubles as the name of the generated test, so it must be unique and hold just letters,
    // digits and underscores.
    const char* label;
    std::optional<std::filesystem::path> option;
    const char* xdgDataHome;  // null: unset
    const char* home;         // null: unset
    std::filesystem::path expected;
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.label; }

class ResolveDataFolderTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDataFolderTest, PicksTheFirstUsableSource) {
    const ResolveCase& c = GetParam();
    std::map<std::string, std::string> environment;
    // A null field leaves the variable out of the map, while "" is stored as an empty value, so
    // "unset" and "set but empty" reach the resolver as different inputs.
    if (c.xdgDataHome) environment["XDG_DATA_HOME"] = c.xdgDataHome;
    if (c.home) environment["HOME"] = c.home;
    // The returned pointer refers to a string inside the map, so the map must outlive the call
    // below and stay unchanged during it.
    EnvLookup env = [&](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(resolveDataFolder(c.option, env), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveDataFolderTest,
    ::testing::Values(
        ResolveCase{"OptionWinsOverEverything", "/opt/game data", "/xdg", "/home/ann", "/opt/game data"},
        ResolveCase{"RelativeOptionKeptAsGiven", "saves", "/xdg", "/home/ann", "saves"},
        ResolveCase{"XdgWhenSet", std::nullopt, "/xdg/data", "/home/ann", "/xdg/data/scentstack"},
        ResolveCase{"XdgEmptyFallsBackToHome", std::nullopt, "", "/home/ann", "/home/ann/.local/share/scentstack"},
        ResolveCase{"XdgRelativeIsIgnored", std::nullopt, "rel/data", "/home/ann", "/home/ann/.local/share/scentstack"},
        ResolveCase{"HomeOnly", std::nullopt, nullptr, "/home/ann", "/home/ann/.local/share/scentstack"},
        ResolveCase{"EmptyOptionCountsAsAbsent", std::filesystem::path(), "/xdg", "/home/ann", "/xdg/scentstack"},
        ResolveCase{"NothingSetUsesWorkingFolder", std::nullopt, nullptr, "", "scentstack-data"}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.label); });

TEST(ResolveDataFolder, DefaultLookupReadsTheProcessEnvironment) {
    // Only reads the real environment, so it holds however the test is run.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Spells the order out again instead of calling the resolver. With XDG_DATA_HOME=rel and
    // HOME=/home/ann the relative path is skipped and the result is
    // /home/ann/.local/share/scentstack.
    std::filesystem::path expected = (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
                                         ? std::filesystem::path(xdg) / "scentstack"
                                     : (home && *home) ? std::filesystem::path(home) / ".local/share/scentstack"
                                                       : std::filesystem::path("scentstack-data");
    EXPECT_EQ(resolveDataFolder(std::nullopt), expected);
}

TEST(EnsureFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    storage_test::TempFolder temp;
    const auto folder = temp.path() / "a" / "b" / "c";
    EXPECT_EQ(ensureFolder(folder), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ensureFolder(folder), std::nullopt);
}

TEST(EnsureFolder, ReportsAFileInTheWayInsteadOfThrowing) {
    storage_test::TempFolder temp;
    const auto file = temp.path() / "occupied";
    storage_test::writeText(file, "x");

    // Two different obstacles: the target itself is a regular file, or a parent of the target is
    // one.
    for (const auto& target : {file, file / "below"}) {
        SCOPED_TRACE(target.string());
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own.
        std::optional<std::string> error;
        ASSERT_NO_THROW(error = ensureFolder(target));
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(target.string()), std::string::npos) << *error;
    }
}

} // namespace
