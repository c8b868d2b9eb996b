// The autoplay table runs on any assets folder and stops with the game's own message when a level
// cannot be loaded, instead of filling the table with empty results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/command_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(AutoplayTable, PassesALevelsFaultThrough) {
    test_support::TempDir dir("autoplay-table");
    const fs::path assets = dir.path() / "assets";
    fs::copy(SCENTSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "levels" / "Level01.tmj") << R"({"orientation": "orthogonal", "width": 44, "height": 540,
        "tilewidth": 16, "tileheight": 16, "layers": [{"type": "objectgroup", "objects": [
        {"id": 3, "name": "Row", "type": "Bottle", "point": true, "x": 700, "y": 4000}]}]})";
    const fs::path build = fs::path(SCENTSTACK_BINARY).parent_path().parent_path();
    const fs::path script = fs::path(SCENTSTACK_LAYER_CHECKER).parent_path() / "autoplay_table.sh";
    const auto run = test_support::runCommand("bash '" + script.string() + "' '" + build.string() + "' '" + assets.string() + "' 1 2>&1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("Level01.tmj"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("object 3 \"Row\" (class Bottle): off the track"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("None"), std::string::npos) << run.output;
}

} // namespace
