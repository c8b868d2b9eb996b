// A frame phase holds an ordered list of runners: they run in the order they were added, and one
// taken out (even by another runner of the same phase) runs no more.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace core_test {
namespace {

using namespace platform::core;
using ::testing::ElementsAre;

// Each runner writes its name into one journal when its phase comes round, so a call of frame()
// returns the order in which the engine ran them. The tests register the fixture's four runners in
// various orders and phases, take one out between frames or from inside a running phase, and
// compare the journal with the expected names.
class NamedRunner : public StageRunner {
public:
    NamedRunner(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void runStage(Engine& /*engine*/) override {
        m_journal.push_back(m_name);
        // Called after the name is journalled, so a runner that changes its own phase's list has
        // already been recorded.
        if (then) then();
    }
    std::function<void()> then;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

class StageRunnerTest : public ::testing::Test {
protected:
    StageRunnerTest() { engine.log().setEcho(false); }
    std::vector<std::string> frame() {
        // Without this, a second frame() in the same test would return the first frame's names as
        // well.
        journal.clear();
        engine.runFrame(1.0f / 60);
        return journal;
    }
    Engine engine;
    std::vector<std::string> journal;
    NamedRunner events{"events", journal}, script{"script", journal}, autoplay{"autoplay", journal},
        render{"render", journal};
};

TEST_F(StageRunnerTest, RunnersOfAPhaseRunInTheOrderAddedAndPhasesInFrameOrder) {
    // Render is registered first yet expected last: the phase decides before the order of adding
    // does.
    engine.addStageRunner(FrameStage::Render, render);
    engine.addStageRunner(FrameStage::Input, events);
    engine.addStageRunner(FrameStage::Input, script);
    engine.addStageRunner(FrameStage::Input, autoplay);
    engine.addStageRunner(FrameStage::Input, script); // already there: keeps its place
    EXPECT_THAT(frame(), ElementsAre("events", "script", "autoplay", "render"));
    EXPECT_EQ(engine.stageRunners(FrameStage::Input).size(), 3u);
}

TEST_F(StageRunnerTest, ARemovedRunnerRunsNoMoreAndTheOthersKeepTheirOrder) {
    for (NamedRunner* r : {&events, &script, &autoplay}) engine.addStageRunner(FrameStage::Input, *r);
    engine.removeStageRunner(FrameStage::Input, script);
    EXPECT_THAT(frame(), ElementsAre("events", "autoplay"));
    engine.removeStageRunner(FrameStage::Input, script); // not there: nothing happens
    engine.addStageRunner(FrameStage::Input, script);
    EXPECT_THAT(frame(), ElementsAre("events", "autoplay", "script"));
}

TEST_F(StageRunnerTest, ARunnerTakenOutByAnEarlierOneOfItsPhaseIsSkippedAtOnce) {
    for (NamedRunner* r : {&events, &script, &autoplay}) engine.addStageRunner(FrameStage::Input, *r);
    events.then = [&] { engine.removeStageRunner(FrameStage::Input, script); };
    EXPECT_THAT(frame(), ElementsAre("events", "autoplay"));
    // The hook fires again in this frame and removes a runner that is already gone, which must
    // change nothing.
    EXPECT_THAT(frame(), ElementsAre("events", "autoplay"));
    EXPECT_EQ(engine.stageRunners(FrameStage::Input).size(), 2u) << "the hole left mid-phase is closed";
}

} // namespace
} // namespace core_test
