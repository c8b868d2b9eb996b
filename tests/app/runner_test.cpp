// The command line end to end: the real binary, its exit status, its messages and its dump.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status;
    std::string output; // standard output and standard error together
};

RunResult run(const std::string& args) {
    const std::string cmd = std::string(SCENTSTACK_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scentstack-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string data(const char* name) const { return std::string(SCENTSTACK_TEST_DATA) + "/runner/" + name; }
    fs::path dir;
};

TEST_F(Runner, DumpsTheObjectsOfASceneFile) {
    const fs::path dump = dir / "out.json";
    RunResult r = run("--headless --scene " + data("small.json") + " --frames 3 --data-dir " + (dir / "d").string() +
                      " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    EXPECT_EQ(d["frames"], 3) << "frames run, numbered 0 to 2";
    EXPECT_EQ(d["scene"]["name"], "Small");
    ASSERT_EQ(d["objects"].size(), 2u);
    const auto& root = d["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["tag"], "Finish");
    EXPECT_EQ(root["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    const auto& child = d["objects"][1];
    EXPECT_EQ(child["path"], "Root/Child");
    EXPECT_EQ(child["active"], false);
    // The child's local +z turns into world +x under the parent's 90 degree turn about y.
    EXPECT_NEAR(child["position"][0].get<double>(), 2.0, 1e-5);
    EXPECT_NEAR(child["position"][2].get<double>(), 3.0, 1e-5);
    // The summary line on standard output.
    EXPECT_NE(r.output.find("{\"frames\":3,"), std::string::npos) << r.output;
}

TEST_F(Runner, DumpsTheFieldsOfTheProjectsSandboxScene) {
    const fs::path dump = dir / "sandbox.json";
    RunResult r = run("--headless --scene Sandbox --frames 3 --data-dir " + (dir / "d").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    const nlohmann::json* bottle = nullptr;
    for (const auto& o : d["objects"])
        if (o["path"] == "Perfume") bottle = &o;
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ((*bottle)["tag"], "Perfume");
    ASSERT_EQ((*bottle)["components"].size(), 2u);
    const auto& renderer = (*bottle)["components"][0];
    EXPECT_EQ(renderer["type"], "MeshRenderer");
    EXPECT_EQ(renderer["fields"]["material"], "@materials/Perfume");
    EXPECT_EQ(renderer["fields"]["mesh"], "bottle");
    const auto& collider = (*bottle)["components"][1];
    EXPECT_EQ(collider["type"], "BoxCollider");
    EXPECT_EQ(collider["fields"]["isTrigger"], true);
}

struct BadRun {
    const char* label;
    std::string args;
    std::string message;
};

TEST_F(Runner, BadArgumentsAndFilesExitWithStatus2AndAMessage) {
    const BadRun cases[] = {
        {"unknown component", "--scene " + data("unknown_component.json"),
         data("unknown_component.json") + ":3:46: objects[0].components[0].type: unknown component type \"NoSuchBehaviour\""},
        {"truncated file", "--scene " + data("truncated.json"), data("truncated.json") + ":4:1: unexpected end of file"},
        {"missing scene", "--scene " + (dir / "nothing.json").string(), "no such scene file"},
        {"unknown option", "--frobnicate", "frobnicate"},
        {"bad frame count", "--frames -4", "--frames"},
        {"bad size", "--size 540by960", "--size: expected WxH"},
        {"missing input script", "--input " + (dir / "none.txt").string(), "none.txt"},
    };
    for (const auto& c : cases) {
        RunResult r = run("--headless --frames 1 --data-dir " + (dir / "d").string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.label << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.label << ": " << r.output;
    }
}

TEST_F(Runner, HelpListsTheOptions) {
    RunResult r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--fps", "--dump-state", "--data-dir", "--seed", "--input", "--size"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

} // namespace
