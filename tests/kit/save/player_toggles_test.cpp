// The player's switches: kept under their own keys beside the progress, read at the start of the
// next launch, and applied to the services they govern; vibration off silences both haptics
// front ends.
#include "kit/save/player_toggles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/engine_setup.h"
#include "kit/constants/player_pref_constants.h"
#include "kit/kit_fixture.h"
#include "kit/singleton/haptic.h"
#include "platform/audio/audio_service.h"
#include "platform/services/display_options.h"
#include "platform/storage/settings_service.h"
#include "support/temp_dir.h"

namespace {

using platform::audio::AudioService;
using platform::services::DisplayOptions;
using platform::services::HapticKind;
using platform::services::HapticsService;
using Reusable::Constants::PlayerPrefConstants;
using Reusable::Save::PlayerToggle;

// Two engines over one directory stand for two launches. The first is destroyed by its scope
// before the file is read, so what the second sees can only have come from disk.
TEST(PlayerToggles, FlippedSwitchesSurviveARestart) {
    test_support::TempDir dir("toggles");
    {
        auto engine = app::makeEngine({{}, dir.path(), 1});
        engine->log().setEcho(false);
        EXPECT_TRUE(engine->service<AudioService>().soundEnabled()) << "every switch starts on";
        // flipToggle returns the new state, not the old one, so the first flip of a switch that is
        // on gives false.
        EXPECT_FALSE(Reusable::Save::flipToggle(*engine, PlayerToggle::Sound));
        EXPECT_FALSE(Reusable::Save::flipToggle(*engine, PlayerToggle::Vibration));
        // Outline is flipped twice so that it ends on but has been written: its key holds 1, while
        // the untouched music switch has no key although it is on as well.
        EXPECT_FALSE(Reusable::Save::flipToggle(*engine, PlayerToggle::Outline));
        EXPECT_TRUE(Reusable::Save::flipToggle(*engine, PlayerToggle::Outline)) << "a second flip turns it back on";
        EXPECT_FALSE(engine->service<AudioService>().soundEnabled()) << "applied at once";
        // No quit: each flip is saved as it happens, so a crash keeps it.
    }
    nlohmann::json stored;
    // The file is parsed directly, not through the engine's own settings, so a value that was only
    // held in memory would not pass.
    std::ifstream(dir.path() / "settings.json") >> stored;
    EXPECT_EQ(stored["SOUND_ON"], 0);
    EXPECT_EQ(stored["VIBRATION_ON"], 0);
    EXPECT_EQ(stored["OUTLINE_ON"], 1);
    EXPECT_FALSE(stored.contains("MUSIC_ON")) << "an untouched switch writes nothing";

    // No call to applyStoredToggles is needed here: an engine from makeEngine already has the
    // stored switches applied to its services.
    auto again = app::makeEngine({{}, dir.path(), 1});
    again->log().setEcho(false);
    EXPECT_FALSE(again->service<AudioService>().soundEnabled());
    EXPECT_TRUE(again->service<AudioService>().musicEnabled());
    EXPECT_FALSE(again->service<HapticsService>().enabled());
    EXPECT_TRUE(again->service<DisplayOptions>().outline());
    EXPECT_FALSE(Reusable::Save::isToggleOn(*again, PlayerToggle::Sound));
}

TEST(PlayerToggles, AnyValueButZeroIsOn) {
    kit_test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the launch is built on the directory.
    std::ofstream(dir.path() / "settings.json") << R"({"SOUND_ON": 7, "MUSIC_ON": 0, "VIBRATION_ON": -1})";
    kit_test::Launch launch(dir.path());
    auto& s = launch.stored();
    // 7 and -1 both read as on and only 0 as off, so a reader must compare with 0 and not test for
    // 1 or for a positive value.
    EXPECT_TRUE(Reusable::Save::isToggleOn(s, PlayerToggle::Sound));
    EXPECT_FALSE(Reusable::Save::isToggleOn(s, PlayerToggle::Music));
    EXPECT_TRUE(Reusable::Save::isToggleOn(s, PlayerToggle::Vibration));
    EXPECT_TRUE(Reusable::Save::isToggleOn(s, PlayerToggle::Outline)) << "absent is on";
    EXPECT_EQ(Reusable::Save::toggleKey(PlayerToggle::Music).key, PlayerPrefConstants::MUSIC_ON_KEY.key);
}

// The switch is held by HapticsService, which both the library and the Haptic component go
// through, so one flip must mute and unmute the two together.
TEST(PlayerToggles, VibrationOffSilencesTheLibraryAndTheBridgeAlike) {
    kit_test::TempDir dir;
    kit_test::Launch launch(dir.path());
    launch.engine.loadEmptyScene();
    auto& bridge = launch.engine.scene().createObject("Haptic").add<Reusable::Singleton::Haptic>();
    launch.frames();
    auto& haptics = launch.engine.service<HapticsService>();

    Reusable::Save::flipToggle(launch.engine, PlayerToggle::Vibration);
    haptics.library().play(HapticKind::MediumImpact);
    bridge.Success();
    bridge.Heavy();
    EXPECT_TRUE(launch.haptics->events().empty()) << "nothing reaches the back end";
    EXPECT_EQ(PlayerPrefConstants::VIBRATION_ON_KEY.read(launch.stored()), 0);

    Reusable::Save::flipToggle(launch.engine, PlayerToggle::Vibration);
    haptics.library().play(HapticKind::MediumImpact);
    bridge.Success();
    // Exactly two events also shows that the three muted calls were dropped, not queued until the
    // switch came back on. The assertion stops the test before index 1 is read from a shorter
    // list; the library played first, so the bridge's Success is the second event.
    ASSERT_EQ(launch.haptics->events().size(), 2u);
    EXPECT_EQ(launch.haptics->events()[1].kind, HapticKind::Success);

    // The start of the next launch reads the switch before anything plays.
    Reusable::Save::flipToggle(launch.engine, PlayerToggle::Vibration);
    // The flips so far leave vibration off, on and off again, so 0 is the stored value when the
    // second launch opens the same directory.
    launch.engine.quit();
    kit_test::Launch next(dir.path());
    // A kit launch is told to apply the switches explicitly, and this has to come before the first
    // haptic call, or the Warning below would reach the back end.
    Reusable::Save::applyStoredToggles(next.engine);
    next.engine.service<HapticsService>().platformFeedback().play(HapticKind::Warning);
    EXPECT_TRUE(next.haptics->events().empty());
}

} // namespace
