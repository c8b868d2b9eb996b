// The hint banner on a small level with one hint: it shows while the player nears the hint and
// fades after, once per player (remembered in the stored settings across launches), and a
// damaged settings file or a key of another value does no harm. It changes nothing in play.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_check.h"
#include "game/hint_banner_script.h"
#include "game/level_hint.h"
#include "game/player_script.h"
#include "platform/input/input_service.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "support/small_level.h"
#include "support/temp_dir.h"

namespace {

using test_support::SmallLevel;

constexpr float kHintZ = 120;
const std::string kKey = "HINT_small_4";  // the map's name and the hint's object id

SmallLevel hintLevel(bool withHint = true) {
    SmallLevel level;
    level.row(5, 40, 50);
    if (withHint) level.hint(5, kHintZ, "Bottles stack up ahead of you");
    return level;
}

struct Watch {
    float firstShownZ = -1;     // the player's z when the banner first showed (alpha above 0)
    float fullZ = -1;           // ... when it was fully shown
    float lastShownZ = -1;      // ... the last frame it showed
    std::string text;           // the label's text while fully shown
    float alphaAtEnd = -1;
    std::vector<float> xs;      // the player's x every 30 frames
    size_t carried = 0;
};

// Plays the small level in data folder `data` with the driver until the player reaches z 200.
Watch play(const SmallLevel& level, const std::filesystem::path& data) {
    level.write(data / "Small.tmj");
    auto engine = app::makeEngine({{}, data, 3}, app::singleLevelSource(app::defaultAssetsDir(), data / "Small.tmj"));
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    input.state().setScreenSize(540, 960);
    app::AutoplayDriver driver(input, engine->findService<platform::ui::UiSystem>(), 3);
    engine->addStageRunner(platform::core::FrameStage::Input, driver);
    engine->loadScene("Runner");
    Watch w;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->runFixedFrame(60.0);
        const auto* player = engine->scene().find("Player_Hand").get();
        const auto* banner = engine->scene().first<HintBannerScript>();
        if (!player || !banner) continue;
        const float z = player->transform().position().z;
        if (frame % 30 == 0) w.xs.push_back(player->transform().position().x);
        if (const auto* stack = player->get<PlayerScript>()) w.carried = stack->stack_list.size();
        if (banner->alpha() > 0) {
            if (w.firstShownZ < 0) w.firstShownZ = z;
            w.lastShownZ = z;
        }
        if (banner->alpha() >= 1.0f && w.fullZ < 0) {
            w.fullZ = z;
            w.text = banner->label->text;
        }
        w.alphaAtEnd = banner->alpha();
        if (z >= 200) break;
    }
    return w;
}

void writeSettings(const std::filesystem::path& data, const std::string& extra = "") {
    std::ofstream(data / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1" << extra << " }\n";
}

int storedValue(const std::filesystem::path& data, const std::string& key) {
    std::ifstream in(data / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    return j.is_object() && j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : -1;
}

TEST(HintBanner, ShowsWhileThePlayerNearsTheHintThenFades) {
    test_support::TempDir dir("hint");
    writeSettings(dir.path());
    const Watch w = play(hintLevel(), dir.path());
    ASSERT_GT(w.firstShownZ, 0) << "the hint never showed";
    EXPECT_GE(w.firstShownZ, kHintZ - 30.5f);
    EXPECT_LT(w.firstShownZ, kHintZ - 20) << "it shows well before the player reaches it";
    EXPECT_LT(w.fullZ, kHintZ) << "fully faded in before the player reaches it";
    EXPECT_EQ(w.text, "Bottles stack up ahead of you");
    EXPECT_GT(w.lastShownZ, kHintZ);
    EXPECT_LT(w.lastShownZ, kHintZ + 8 + 28 * 0.3f + 1) << "gone a fade after the player has passed it";
    EXPECT_EQ(w.alphaAtEnd, 0.0f);
    EXPECT_EQ(storedValue(dir.path(), kKey), 1) << "seen, and saved at once";
}

TEST(HintBanner, ShowsOncePerPlayerAcrossLaunches) {
    test_support::TempDir dir("hint");
    writeSettings(dir.path());
    ASSERT_GT(play(hintLevel(), dir.path()).firstShownZ, 0);
    // The next launch reads the saved settings: the hint stays hidden all the way.
    const Watch again = play(hintLevel(), dir.path());
    EXPECT_LT(again.firstShownZ, 0) << "shown again at z " << again.firstShownZ;
}

TEST(HintBanner, ADamagedOrOtherSettingHarmsNothing) {
    struct Case {
        const char* what;
        std::string settings;  // settings.json's text
        bool shows;
    };
    const Case cases[] = {
        {"no key yet", "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }", true},
        {"the key at 0", "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1, \"" + kKey + "\": 0 }", true},
        {"the key at another value", "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1, \"" + kKey + "\": 7 }", false},
        {"a damaged settings file", "{ \"CURRENT_LEVEL\": 1, \"" + kKey + "\": ", true},
        {"the key of another type", "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1, \"" + kKey + "\": \"yes\" }", true},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir("hint");
        std::ofstream(dir.path() / "settings.json") << c.settings;
        const Watch w = play(hintLevel(), dir.path());
        EXPECT_EQ(w.firstShownZ > 0, c.shows) << c.what;
        EXPECT_GT(w.carried, 0u) << c.what << ": the level plays on";
    }
}

TEST(HintBanner, ChangesNothingInPlay) {
    test_support::TempDir a("hint"), b("hint");
    writeSettings(a.path());
    writeSettings(b.path());
    const Watch with = play(hintLevel(true), a.path());
    const Watch without = play(hintLevel(false), b.path());
    ASSERT_GT(with.firstShownZ, 0);
    EXPECT_EQ(with.xs, without.xs);
    EXPECT_EQ(with.carried, without.carried);
}

} // namespace
