// Engine::current with more than one engine alive: it names a live engine (or none) whatever
// order the engines are made and end in, and a frame of an older engine makes it current only
// for the frame's length.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/probe.h"

namespace {

using platform::core::Engine;
using scentstack_test::Hook;
using scentstack_test::HookProbe;

std::unique_ptr<Engine> quietEngine() {
    auto e = std::make_unique<Engine>();
    e->log().setEcho(false);
    return e;
}

struct EndingOrder {
    const char* name;
    std::vector<int> ends;     // indices of the engines made (0, 1, 2), in the order they end
    std::vector<int> expected; // the current engine after each end, -1 for the one before them
};

class CurrentEngineOrder : public ::testing::TestWithParam<EndingOrder> {};

TEST_P(CurrentEngineOrder, NamesALiveEngineAfterEachEnd) {
    const EndingOrder& order = GetParam();
    Engine* const before = Engine::current(); // none, unless a test around this one keeps one
    std::vector<std::unique_ptr<Engine>> engines;
    for (int i = 0; i < 3; ++i) {
        engines.push_back(quietEngine());
        EXPECT_EQ(Engine::current(), engines.back().get()) << "a new engine becomes current";
    }
    std::vector<Engine*> raw;
    for (auto& e : engines) raw.push_back(e.get());
    for (size_t step = 0; step < order.ends.size(); ++step) {
        engines[static_cast<size_t>(order.ends[step])].reset();
        const int want = order.expected[step];
        EXPECT_EQ(Engine::current(), want < 0 ? before : raw[static_cast<size_t>(want)])
            << order.name << ": after engine " << order.ends[step] << " ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CurrentEngineOrder,
    ::testing::Values(EndingOrder{"newest first", {2, 1, 0}, {1, 0, -1}},
                      EndingOrder{"oldest first", {0, 1, 2}, {2, 2, -1}},
                      // The middle one ends first: the newest then falls back past it.
                      EndingOrder{"middle, newest, oldest", {1, 2, 0}, {2, 0, -1}},
                      EndingOrder{"oldest, newest, middle", {0, 2, 1}, {2, 1, -1}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(CurrentEngine, AFrameOfAnOlderEngineMakesItCurrentForTheFrameOnly) {
    auto older = quietEngine();
    auto newer = quietEngine();
    Engine* seen = nullptr;
    older->scene().createObject("Probe").add<HookProbe>().on(Hook::Update, [&](HookProbe&) { seen = Engine::current(); });
    older->runFrame(1.0f / 60);
    EXPECT_EQ(seen, older.get()) << "game code in the older engine's frame sees its own engine";
    EXPECT_EQ(Engine::current(), newer.get()) << "the frame gives the current engine back";
}

TEST(CurrentEngine, AnEngineMadeAndEndedInsideAFrameGivesTheFrameItsEngineBack) {
    auto outer = quietEngine();
    Engine* afterScratch = nullptr;
    outer->scene().createObject("Probe").add<HookProbe>().on(Hook::Update, [&](HookProbe&) {
        { auto scratch = quietEngine(); }
        afterScratch = Engine::current();
    });
    outer->runFrame(1.0f / 60);
    EXPECT_EQ(afterScratch, outer.get());
    EXPECT_EQ(Engine::current(), outer.get());
}

TEST(CurrentEngine, TheEngineCurrentBeforeAFrameMayEndInsideIt) {
    auto older = quietEngine();
    auto newer = quietEngine();
    older->scene().createObject("Probe").add<HookProbe>().on(Hook::Update, [&](HookProbe&) { newer.reset(); });
    older->runFrame(1.0f / 60);
    EXPECT_EQ(Engine::current(), older.get()) << "the frame falls back to an engine still alive";
}

} // namespace
