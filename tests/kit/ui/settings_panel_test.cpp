// The settings panel on its own: its switches' images and labels follow each flip, and a panel
// missing its parts says so instead of failing.
#include "kit/ui/settings_panel.h"

#include <gtest/gtest.h>

#include "kit/constants/player_pref_constants.h"
#include "kit/kit_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace {

using Reusable::Constants::PlayerPrefConstants;
using Reusable::UI::SettingsPanel;

TEST(SettingsPanel, EachFlipShowsOnItsImageAndLabelAndIsStored) {
    kit_test::TempDir dir;
    kit_test::Launch launch(dir.path());
    auto& scene = launch.engine.loadEmptyScene();
    auto& box = scene.createObject("Box");
    // The label and the image sit under an inactive box, so the first expectations also show that
    // they are written while the panel is closed.
    box.setActive(false);
    auto& label = scene.createObject("MusicLabel", &box).add<platform::ui::TextLabel>();
    auto& image = scene.createObject("MusicImage", &box).add<platform::ui::Image>();
    auto& panel = scene.createObject("Settings").add<SettingsPanel>();
    panel.panel = box;
    panel.musicLabel = label;
    panel.musicImage = image;
    // The parts are assigned after add(), so the texts and colours can only appear once a frame
    // has run.
    launch.frames();
    EXPECT_EQ(label.text, "music: on");
    EXPECT_EQ(image.color, panel.onColor);

    panel.Open();
    EXPECT_TRUE(box.activeInHierarchy());
    panel.ToggleMusic();
    EXPECT_EQ(label.text, "music: off");
    EXPECT_EQ(image.color, panel.offColor);
    // A fresh folder holds no setting and the switch starts as on; the first flip therefore stores
    // 0. The settings must not be dirty afterwards, which means the flip saved them itself and did
    // not leave that to a later save.
    EXPECT_EQ(PlayerPrefConstants::MUSIC_ON_KEY.read(launch.stored()), 0);
    EXPECT_FALSE(launch.stored().dirty()) << "stored at once";
    panel.ToggleMusic();
    EXPECT_EQ(label.text, "music: on");
    panel.Close();
    EXPECT_FALSE(box.activeInHierarchy());
}

// Neither the box nor any label or image is set here. The flip must still reach the stored
// settings, and opening and closing must get by without a box.
TEST(SettingsPanel, WithoutItsPartsItStillFlipsAndNamesWhatIsMissing) {
    kit_test::TempDir dir;
    kit_test::Launch launch(dir.path());
    auto& panel = launch.engine.loadEmptyScene().createObject("Settings").add<SettingsPanel>();
    launch.frames();
    panel.Open();
    panel.ToggleSound();
    panel.Close();
    // The warning is counted over the first frame, Open, ToggleSound and Close together, so
    // repeated use of the incomplete panel must not repeat it.
    EXPECT_EQ(launch.logCount("SettingsPanel on \"Settings\": panel is not set"), 1);
    EXPECT_EQ(PlayerPrefConstants::SOUND_ON_KEY.read(launch.stored()), 0);
}

} // namespace
