// One numbering of frames: an input script's frame N is the frame that haptics and analytics
// record for what that input caused.
#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "platform/input/input_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/recording_haptic_backend.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace {

using platform::services::AnalyticsService;
using platform::services::HapticKind;
using platform::services::HapticsService;
using platform::services::RecordingHapticBackend;
using scentstack_test::Hook;
using scentstack_test::HookProbe;

// The script presses on frame 0 and releases on frame 4, and the probe answers each with one
// haptic and one analytics event. Both records must then read 0 and 4; a counter starting at one
// would give 1 and 5.
TEST(FrameNumbering, ScriptHapticsAndAnalyticsCountFramesFromZeroAlike) {
    test_support::TempDir dir("frames");
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->addService<scentstack_test::HookLog>();
    auto& input = engine->service<platform::input::InputService>();
    app::ScriptedInput scripted(input, nullptr, platform::input::InputScript::parse("0 down 10 10\n4 up 10 10\n", "t.input"));
    engine->addStageRunner(platform::core::FrameStage::Input, scripted);

    engine->loadEmptyScene();
    engine->scene().createObject("Reactor").add<HookProbe>().on(Hook::Update, [](HookProbe& p) {
        const auto& state = p.engine().service<platform::input::InputService>().state();
        // On frames 1 to 3 the finger is merely held, so the probe returns early and each service
        // ends with exactly two events.
        if (!state.pointerPressedThisFrame() && !state.pointerReleasedThisFrame()) return;
        p.engine().service<HapticsService>().library().play(HapticKind::LightImpact);
        p.engine().service<AnalyticsService>().levelStarted(1);
    });
    // Six steps run frames 0 to 5, one past the release, so an event repeated on the next frame
    // would break the counts.
    for (int i = 0; i < 6; ++i) engine->runFrame(1.0f / 60);

    // The cast is to a reference, so any other backend throws std::bad_cast here and fails the
    // test.
    const auto& haptics = dynamic_cast<RecordingHapticBackend&>(engine->service<HapticsService>().backend()).events();
    // The size is asserted before the entries are indexed.
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[0].frame, 0u) << "the script's first frame is frame 0";
    EXPECT_EQ(haptics[1].frame, 4u);
    const auto& analytics = engine->service<AnalyticsService>().events();
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0].frame, 0u);
    EXPECT_EQ(analytics[1].frame, 4u);
}

} // namespace
