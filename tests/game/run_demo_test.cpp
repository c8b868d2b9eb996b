// The run end to end through the real binary: a scene file with the level flow, the run
// controller, its input camera, the game camera and two thief hands, played by an input script
// that drags across the screen through the screen's touch area.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Where the scene and the script put things.
constexpr double kPlayerStartZ = -19.92;  // level object 0's start
constexpr int kPressFrame = 10;           // the script's finger goes down in this frame
constexpr double kFrameTime = 1.0 / 60.0;
constexpr double kLeftHandX = -10.0;
constexpr double kRightHandX = 20.0;
constexpr double kHandZ = 80.0;

class RunDemo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scentstack-run-demo-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `frames` frames of the demo in a fresh data folder and returns the state dump.
    json play(int frames) {
        const std::string data = std::string(SCENTSTACK_TEST_DATA) + "/game/";
        const fs::path dump = dir / ("dump" + std::to_string(frames) + ".json");
        const std::string cmd = std::string(SCENTSTACK_BINARY) + " --headless --scene " + data + "run_demo.json --input " +
                                data + "run_demo.input --frames " + std::to_string(frames) + " --data-dir " +
                                (dir / ("d" + std::to_string(frames))).string() + " --dump-state " + dump.string() + " 2>&1";
        std::string output;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << cmd;
            return json::object();
        }
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
        const int raw = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
        std::ifstream in(dump);
        if (!in) {
            ADD_FAILURE() << "no state dump: " << output;
            return json::object();
        }
        return json::parse(in);
    }

    static const json& object(const json& dump, const std::string& path) {
        static const json none;
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o;
        ADD_FAILURE() << "no object " << path;
        return none;
    }
    static const json& fields(const json& dump, const std::string& path, const std::string& type) {
        static const json none;
        for (const auto& c : object(dump, path)["components"])
            if (c["type"] == type) return c["fields"];
        ADD_FAILURE() << "no " << type << " on " << path;
        return none;
    }
    static double at(const json& dump, const std::string& path, int axis) {
        return object(dump, path)["position"][axis].get<double>();
    }
    static double distance(const json& dump, const std::string& a, double bx, double by, double bz) {
        const double dx = at(dump, a, 0) - bx, dy = at(dump, a, 1) - by, dz = at(dump, a, 2) - bz;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    fs::path dir;
};

TEST_F(RunDemo, ThePlayerRunsSteersToTheLaneEdgeAndTheHandsSlideInWhenItComesNear) {
    const int early = 100; // the player has come within 60 of the right hand only
    const int late = 150;  // both hands have made their move
    const json a = play(early);
    const json b = play(late);
    ASSERT_TRUE(a.contains("objects") && b.contains("objects"));

    // Forward at 28 units per second from the first frame with the finger down.
    for (const auto& [dump, frames] : {std::pair<const json&, int>{a, early}, {b, late}}) {
        EXPECT_NEAR(at(dump, "Player_Hand", 2), kPlayerStartZ + 28.0 * (frames - kPressFrame) * kFrameTime, 1e-3)
            << frames << " frames";
        EXPECT_EQ(fields(dump, "GameManager", "GameManager")["game_Started"], true);
        EXPECT_EQ(object(dump, "Canvas/InGamePanel")["active"], false) << "the run switched the in-game panel off";
    }
    EXPECT_NEAR((at(b, "Player_Hand", 2) - at(a, "Player_Hand", 2)) / ((late - early) * kFrameTime), 28.0, 1e-3);

    // The drag right across the screen steered the player to +x, clamped at the lane's edge.
    EXPECT_EQ(at(b, "Player_Hand", 0), 13.0);
    EXPECT_EQ(at(b, "Player_Hand", 1), 0.0);

    // Early: the right hand, which the player is within 60 of, has started its slide; the left
    // one, still farther than 60, waits.
    EXPECT_LT(distance(a, "Player_Hand", kRightHandX, 0, kHandZ), 60.0);
    EXPECT_GE(distance(a, "Player_Hand", kLeftHandX, 0, kHandZ), 60.0);
    EXPECT_EQ(fields(a, "Level0/RightHand", "ObstacleHandScript")["Timer"], 3.0);
    EXPECT_LT(at(a, "Level0/RightHand", 0), kRightHandX);
    EXPECT_GT(at(a, "Level0/RightHand", 0), kRightHandX - 10.0);
    EXPECT_EQ(fields(a, "Level0/LeftHand", "ObstacleHandScript")["Timer"], -1.0);
    EXPECT_EQ(at(a, "Level0/LeftHand", 0), kLeftHandX);

    // Late: both have slid 10 units onto the track, each from its own side, and stand there.
    EXPECT_LT(distance(b, "Player_Hand", kLeftHandX, 0, kHandZ), 60.0);
    for (const auto& [path, startX, shift, right] :
         {std::tuple{"Level0/LeftHand", kLeftHandX, 10.0, false}, std::tuple{"Level0/RightHand", kRightHandX, -10.0, true}}) {
        const json& hand = fields(b, path, "ObstacleHandScript");
        EXPECT_EQ(hand["Timer"], 3.0) << path;
        EXPECT_EQ(hand["onPlatform"], true) << path;
        EXPECT_EQ(hand["onRight"], right) << path;
        EXPECT_EQ(hand["i_stole_it"], false) << path;
        EXPECT_NEAR(at(b, path, 0), startX + shift, 1e-5) << path;
        EXPECT_EQ(at(b, path, 2), kHandZ) << path;
        EXPECT_EQ(fields(b, path, "Animator")["parameters"][0]["value"], false) << path;
    }

    // The game camera trailed the player: same side position, the start offset behind.
    EXPECT_NEAR(at(b, "GameCamera", 0), 13.0, 0.01);
    EXPECT_NEAR(at(b, "GameCamera", 1), 12.0, 1e-5);
    EXPECT_NEAR(at(b, "GameCamera", 2) - at(b, "Player_Hand", 2), -30.0 - kPlayerStartZ, 1.5);
}

} // namespace
