// The run's feedback on the shipped game scene under scripted input: the counter follows the
// stack and pops as it grows, every pick-up sends a "+1" up from the stack, and a knock-off sends
// one "-N" in the loss colour for the bottles it cost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "game/defeat_reason_script.h"
#include "game/game_manager.h"
#include "game/player_script.h"
#include "game/stack_feedback_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "support/shipped_level.h"
#include "support/temp_dir.h"

namespace {

// A finger held in the middle of the screen: the run picks up the first row of bottles.
constexpr const char* kHoldInTheMiddle = "20 down 270 336\n";

class RunFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::storeProgressPlaying(dir.path(), "Level01"); // its first rows lie down the middle
        engine = app::makeEngine({{}, dir.path(), 1});
        engine->log().setEcho(false);
        auto& input = engine->service<platform::input::InputService>();
        input.state().setScreenSize(540, 960);
        scripted = std::make_unique<app::ScriptedInput>(input, engine->findService<platform::ui::UiSystem>(),
                                                        platform::input::InputScript::parse(kHoldInTheMiddle, "hold.input"));
        engine->addStageRunner(platform::core::FrameStage::Input, *scripted);
        engine->loadScene("Runner");
        feedback = engine->scene().first<StackFeedbackScript>();
        player = engine->scene().first<PlayerScript>();
        ASSERT_NE(feedback, nullptr) << "the in-game canvas carries the feedback";
        ASSERT_NE(player, nullptr);
    }
    void frame() { engine->runFixedFrame(60.0); }
    // The labels of the pool showing `text` now (visible, in flight).
    int showing(const std::string& text, const platform::core::Color& color) const {
        int n = 0;
        for (const auto& label : feedback->pops)
            if (label->text == text && label->color.a > 0.0f && label->color.r == color.r && label->color.g == color.g) ++n;
        return n;
    }

    test_support::TempDir dir{"runfeedback"};
    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<app::ScriptedInput> scripted;
    StackFeedbackScript* feedback = nullptr;
    PlayerScript* player = nullptr;
};

TEST_F(RunFeedback, TheCounterFollowsTheStackAndEachPickUpRisesAsPlusOne) {
    int pickUpFrames = 0;
    float biggestBump = 0.0f;
    const float restScale = feedback->countBadge->transform().localScale().x;
    for (int f = 0; f < 60 * 6; ++f) {
        const int pickedBefore = player->picked_total;
        frame();
        const int carried = static_cast<int>(player->stack_list.size());
        ASSERT_EQ(feedback->countLabel->text, std::to_string(carried)) << "frame " << f;
        const int picked = player->picked_total - pickedBefore;
        if (picked > 0) {
            ++pickUpFrames;
            EXPECT_GE(showing("+1", feedback->gainColor), std::min(picked, static_cast<int>(feedback->pops.size())))
                << "frame " << f;
        }
        biggestBump = std::max(biggestBump, feedback->countBadge->transform().localScale().x);
    }
    EXPECT_GE(player->picked_total, 3) << "the held finger picks bottles up";
    EXPECT_GT(pickUpFrames, 0);
    EXPECT_GT(biggestBump, restScale * 1.1f) << "the counter pops as it grows";

    // A second after the last pick-up every text has faded and the badge is back at rest.
    const int picked = player->picked_total;
    for (int f = 0; f < 60 && player->picked_total == picked; ++f) frame();
    if (player->picked_total == picked) {
        EXPECT_EQ(feedback->popsInFlight(), 0);
        EXPECT_FLOAT_EQ(feedback->countBadge->transform().localScale().x, restScale);
    }
}

TEST_F(RunFeedback, AKnockOffShowsMinusTheBottlesItCost) {
    for (int f = 0; f < 60 * 6 && player->stack_list.size() < 4; ++f) frame();
    ASSERT_GE(player->stack_list.size(), 4u) << "the run carries a few bottles";
    for (int f = 0; f < 60; ++f) frame(); // the "+1" texts fade
    const int carried = static_cast<int>(player->stack_list.size());
    // An obstacle takes the second bottle: it and every bottle ahead of it are lost.
    player->SonicDestroyPart(*player->stack_list[1]);
    frame();
    const std::string minus = "-" + std::to_string(carried - 1);
    EXPECT_EQ(showing(minus, feedback->lossColor), 1) << minus;
    EXPECT_EQ(feedback->countLabel->text, "1");
}

// The finish switches the counter off while the texts of the last pick-ups are still rising: they
// go with it instead of hanging over the tower.
TEST_F(RunFeedback, TheTextsInFlightGoWhenTheFinishClearsTheHud) {
    for (int f = 0; f < 60 * 6 && feedback->popsInFlight() == 0; ++f) frame();
    ASSERT_GT(feedback->popsInFlight(), 0) << "a pick-up's text is rising";
    ASSERT_GT(showing("+1", feedback->gainColor), 0);
    GameManager* manager = engine->scene().first<GameManager>();
    ASSERT_NE(manager, nullptr);
    manager->drag_stopper = true; // the stack has met the end of the lane
    frame();
    EXPECT_FALSE(feedback->object().activeInHierarchy()) << "the finish cleared the counter";
    EXPECT_EQ(feedback->popsInFlight(), 0);
    for (const auto& label : feedback->pops) EXPECT_EQ(label->color.a, 0.0f) << label->text;
}

} // namespace

namespace {

// The defeat screen says why: a run whose stack obstacles and thieves emptied, or one that
// simply brought no bottle to the finish.
TEST(DefeatReason, SaysWhyTheLevelWasLost) {
    test_support::TempDir dir{"defeat-reason"};
    test_support::storeProgressPlaying(dir.path(), "Level01"); // its rows are where the script steers clear of
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    input.state().setScreenSize(540, 960);
    // Down, then at once far right, past the first bottle and clear of every row.
    app::ScriptedInput scripted(input, engine->findService<platform::ui::UiSystem>(),
                                platform::input::InputScript::parse("20 down 200 336\n21 move 400 336\n", "loss.input"));
    engine->addStageRunner(platform::core::FrameStage::Input, scripted);
    engine->loadScene("Runner");
    auto fail = engine->scene().findIncludingInactive("FailCanvas");
    for (int f = 0; f < 60 * 40 && !fail->activeInHierarchy(); ++f) engine->runFixedFrame(60.0);
    ASSERT_TRUE(fail->activeInHierarchy()) << "the run is lost";
    const auto* reason = engine->scene().findIncludingInactive("FailReasonText")->get<platform::ui::TextLabel>();
    EXPECT_EQ(reason->text, DefeatReasonScript::kNoneArrived);

    // The same screen after a run that lost its bottles on the way.
    PlayerScript* player = engine->scene().first<PlayerScript>();
    player->stack_list.clear();
    player->lost_total = 3;
    fail->setActive(false);
    fail->setActive(true);
    EXPECT_EQ(reason->text, DefeatReasonScript::kAllLost);
}

} // namespace
