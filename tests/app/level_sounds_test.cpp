// The sounds a scripted level plays, in order, through the recording back end: the shipped game
// scene played to a win and to a loss by the runner's own input scripts.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/level_run.h"
#include "app/scripted_input.h"
#include "app/state_dump.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"
#include "support/shipped_level.h"
#include "support/temp_dir.h"

namespace {

using platform::audio::MusicMood;
using platform::audio::SoundEvent;
using platform::audio::SoundId;

struct Played {
    std::vector<SoundEvent> sounds;
    std::vector<MusicMood> moods; // the mood after each frame, where it changed
    std::string result;
    nlohmann::ordered_json dump = nlohmann::ordered_json::array(); // the state dump's objects at the end
};

// Plays Level01 (its scripts were made for it) as level 1; `stored` adds entries to the stored
// settings of the launch.
Played playLevel(const std::filesystem::path& data, const std::string& script, const std::string& stored = "") {
    std::ofstream(data / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": " << test_support::shippedLevelPlace("Level01")
                                          << stored << " }\n";
    auto engine = app::makeEngine({{}, data, 1});
    engine->log().setEcho(false);
    auto& audio = engine->service<platform::audio::AudioService>();
    auto backend = std::make_unique<platform::audio::RecordingAudioBackend>();
    auto* recorder = backend.get();
    audio.setBackend(std::move(backend));
    auto& input = engine->service<platform::input::InputService>();
    app::ScriptedInput scripted(input, engine->findService<platform::ui::UiSystem>(),
                                platform::input::InputScript::load(std::string(SCENTSTACK_TEST_DATA) + "/runner/" + script));
    engine->addStageRunner(platform::core::FrameStage::Input, scripted);
    engine->loadScene("Runner");
    app::LevelRun level(1);
    Played p;
    p.moods.push_back(audio.musicMood());
    do {
        engine->runFixedFrame(60.0);
        if (audio.musicMood() != p.moods.back()) p.moods.push_back(audio.musicMood());
    } while (level.afterFrame(*engine));
    // The end screen shows after its delay.
    for (int i = 0; i < 240; ++i) engine->runFixedFrame(60.0);
    p.sounds = recorder->events();
    p.result = level.results().empty() ? "" : level.results().back().result;
    // The settings panel shows the switches themselves; everything else must not depend on them.
    const auto dump = app::dumpState(*engine); // kept: a loop over a part of a temporary would outlive it
    for (const auto& o : dump["objects"])
        if (o["path"].get<std::string>().rfind("SettingsCanvas", 0) != 0) p.dump.push_back(o);
    engine->quit();
    return p;
}

std::vector<SoundId> ids(const std::vector<SoundEvent>& events) {
    std::vector<SoundId> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
}

long firstOf(const std::vector<SoundId>& s, SoundId id) {
    auto it = std::find(s.begin(), s.end(), id);
    return it == s.end() ? -1 : it - s.begin();
}
long lastOf(const std::vector<SoundId>& s, SoundId id) {
    auto it = std::find(s.rbegin(), s.rend(), id);
    return it == s.rend() ? -1 : static_cast<long>(s.size()) - 1 - (it - s.rbegin());
}

TEST(LevelSounds, AWonLevelPlaysItsStoryInOrder) {
    test_support::TempDir dir("level-sounds");
    const Played p = playLevel(dir.path(), "level1_tower_win.input");
    ASSERT_EQ(p.result, "won");
    const std::vector<SoundId> s = ids(p.sounds);
    ASSERT_FALSE(s.empty());

    EXPECT_EQ(s.front(), SoundId::PickUp) << "the first thing heard is the first bottle";
    EXPECT_EQ(s.back(), SoundId::Victory) << "and the last the victory screen";
    EXPECT_EQ(std::count(s.begin(), s.end(), SoundId::Victory), 1);
    EXPECT_EQ(firstOf(s, SoundId::Defeat), -1);
    // Over the finish: the hands first, then the tower, then the zone lights and the level is won.
    const long hands = firstOf(s, SoundId::HandedOver);
    const long tower = firstOf(s, SoundId::TowerBottle);
    const long zone = firstOf(s, SoundId::MultiplierLit);
    ASSERT_GE(hands, 0);
    EXPECT_EQ(std::count(s.begin(), s.end(), SoundId::HandedOver), 8) << "eight hands on the platform";
    ASSERT_GT(tower, hands);
    ASSERT_GT(zone, hands);
    EXPECT_LT(lastOf(s, SoundId::PickUp), hands) << "every pick-up comes before the finish";
    EXPECT_LT(lastOf(s, SoundId::HandedOver), tower);

    // The pick-ups climb as the stack grows, and never fall while it only grows.
    std::vector<float> pickUps;
    for (const auto& e : p.sounds)
        if (e.id == SoundId::PickUp) pickUps.push_back(e.pitch);
    ASSERT_GE(pickUps.size(), 3u);
    EXPECT_FLOAT_EQ(pickUps[0], 1.0f);
    EXPECT_GT(pickUps[2], pickUps[1]);
    EXPECT_GT(pickUps[1], pickUps[0]);
    // Each bottle on the tower is a step higher than the one below it.
    float previous = 0.0f;
    for (const auto& e : p.sounds)
        if (e.id == SoundId::TowerBottle) {
            EXPECT_GE(e.pitch, previous);
            previous = e.pitch;
        }

    EXPECT_EQ(p.moods, (std::vector<MusicMood>{MusicMood::Screens, MusicMood::Run, MusicMood::Screens}))
        << "the music is quieter on the screens than in the run";
    // Frames never go backwards.
    for (std::size_t i = 1; i < p.sounds.size(); ++i) EXPECT_LE(p.sounds[i - 1].frame, p.sounds[i].frame);
}

TEST(LevelSounds, ALostLevelEndsOnTheDefeatSound) {
    test_support::TempDir dir("level-sounds");
    const Played p = playLevel(dir.path(), "level1_loss.input");
    ASSERT_EQ(p.result, "failed");
    const std::vector<SoundId> s = ids(p.sounds);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), SoundId::Defeat);
    EXPECT_EQ(firstOf(s, SoundId::Victory), -1);
    EXPECT_EQ(firstOf(s, SoundId::HandedOver), -1) << "nothing arrives at the finish";
}

TEST(LevelSounds, WithSoundOffTheLevelPlaysTheSameInSilence) {
    test_support::TempDir dir("level-sounds");
    const Played on = playLevel(dir.path(), "level1_tower_win.input");
    const Played off = playLevel(dir.path(), "level1_tower_win.input", R"(, "SOUND_ON": 0)");
    EXPECT_TRUE(off.sounds.empty());
    EXPECT_EQ(off.result, on.result);
    EXPECT_TRUE(off.dump == on.dump) << "sound changes nothing in the game's state";
}

} // namespace
