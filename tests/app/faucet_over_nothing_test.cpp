// A faucet with nothing under it: the first level with its faucet's platform moved from z 130 to
// 380, so no drop ever lands. Its drops once lived for ever and every one started a stream again,
// until the run stalled; now each lives a bounded time and the level plays to its end at 60 and
// at 300 frames a second with the drops alive at the end bounded.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/command_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FaucetOverNothingTest : public ::testing::TestWithParam<int> {
protected:
    FaucetOverNothingTest() : dir("faucet") {
        // The project's assets with the first level swapped for the layout under test: an object
        // list at levels/Level01.json is read in place of the map Level01.tmj.
        const fs::path source = fs::path(SCENTSTACK_TEST_DATA) / ".." / ".." / "assets";
        fs::copy(source, assets, fs::copy_options::recursive);
        fs::copy_file(fs::path(SCENTSTACK_TEST_DATA) / "runner" / "level1_faucet_over_nothing.json",
                      assets / "levels" / "Level01.json", fs::copy_options::overwrite_existing);
        fs::create_directories(data);
        std::ofstream(data / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
    }

    test_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    const fs::path data = dir.path() / "data";
};

TEST_P(FaucetOverNothingTest, TheLevelPlaysToItsEndWithItsDropsBounded) {
    const fs::path dump = dir.path() / "dump.json";
    const std::string cmd = std::string(SCENTSTACK_BINARY) + " --headless --scene Runner --levels 1 --autoplay --seed 1 --fps " +
                            std::to_string(GetParam()) + " --assets " + assets.string() + " --data-dir " + data.string() +
                            " --dump-state " + dump.string() + " 2>/dev/null";
    const test_support::CommandRun run = test_support::runCommand(cmd);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string last = run.output.substr(run.output.find_last_of('\n', run.output.size() - 2) + 1);
    const auto summary = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_TRUE(summary["result"] == "won" || summary["result"] == "failed") << run.output;
    EXPECT_LT(summary["seconds"].get<double>(), 60.0) << "the level ends in its usual time";

    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    // The faucets placed in the levels sit under "Levels"; their copies fall at the scene's root.
    int copies = 0;
    bool faucetSeen = false;
    for (const auto& object : state["objects"])
        for (const auto& component : object["components"])
            if (component["type"] == "MuslukScript") {
                const std::string path = object["path"];
                faucetSeen |= path == "Levels/Level1/Faucet";
                copies += path.starts_with("Levels/") ? 0 : 1;
            }
    EXPECT_TRUE(faucetSeen) << "the faucet itself is still there";
    // At most one stream of 3 s at a drop per 1/60 s.
    EXPECT_LE(copies, 60 * 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FaucetOverNothingTest, ::testing::Values(60, 300),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

} // namespace
