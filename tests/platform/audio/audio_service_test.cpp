// The audio service: the sound and music switches, the music's mood and pause, the back end seam
// and the one warning about a device that cannot play.
#include "platform/audio/audio_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/play_sound.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"

namespace {

using namespace platform::audio;

// Each test gets an engine with the audio service added, a recording back end in place of a
// device, and an empty scene. The three music volumes in the bank all differ, so a volume read
// back tells which rule chose it.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        engine.log().setEcho(false);
        SoundBank bank;
        bank.music.screensVolume = 0.2f;
        bank.music.runVolume = 0.6f;
        bank.music.pausedVolume = 0.05f;
        audio = &engine.addService<AudioService>(bank, engine.time(), engine.log());
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before the move, because ownership passes to the service and
        // `backend` is null afterwards. A test that sets another back end has to read that one
        // instead.
        recorder = backend.get();
        audio->setBackend(std::move(backend));
        engine.loadEmptyScene();
    }

    platform::core::Engine engine;
    AudioService* audio;
    RecordingAudioBackend* recorder;
};

TEST_F(AudioServiceTest, PlaysThroughTheBackEndWithItsFrameUnlessSoundIsOff) {
    EXPECT_TRUE(recorder->attached());
    // Two frames run first, so a sound played after them carries frame 1, which a counter left at
    // zero could not pass for.
    engine.runFrame(1.0f / 60);
    engine.runFrame(1.0f / 60);
    playSound(engine, SoundId::PickUp, 1.5f, 0.8f);
    // Theft is played while sound is off. Just two events are expected at the end, so it is
    // dropped, not kept back until the switch is on again.
    audio->setSoundEnabled(false);
    playSound(engine, SoundId::Theft);
    audio->setSoundEnabled(true);
    playSound(engine, SoundId::Sale);
    ASSERT_EQ(recorder->events().size(), 2u);
    EXPECT_EQ(recorder->events()[0].id, SoundId::PickUp);
    EXPECT_FLOAT_EQ(recorder->events()[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(recorder->events()[0].volume, 0.8f);
    EXPECT_EQ(recorder->events()[0].frame, 1u);
    EXPECT_EQ(recorder->events()[1].id, SoundId::Sale);
}

TEST_F(AudioServiceTest, TheMusicFollowsTheMoodThePauseAndItsSwitch) {
    struct Step {
        const char* what;
        MusicMood mood;
        bool paused;
        bool musicOn;
        float volume;
    };
    // The rows run in order on the same service, so each also tests the change from the row
    // before. "music off and paused" shows that the switch wins over the pause: 0, not 0.05.
    const Step steps[] = {
        {"the screens", MusicMood::Screens, false, true, 0.2f},
        {"the run", MusicMood::Run, false, true, 0.6f},
        {"paused in the run", MusicMood::Run, true, true, 0.05f},
        {"music off", MusicMood::Run, false, false, 0.0f},
        {"music off and paused", MusicMood::Screens, true, false, 0.0f},
        {"music back on", MusicMood::Run, false, true, 0.6f},
    };
    for (const Step& s : steps) {
        setMusicMood(engine, s.mood);
        audio->setPaused(s.paused);
        audio->setMusicEnabled(s.musicOn);
        EXPECT_FLOAT_EQ(audio->musicVolume(), s.volume) << s.what;
        EXPECT_FLOAT_EQ(recorder->musicVolume(), s.volume) << s.what << ": the back end is told";
    }
    // The last row left the run's mood at 0.6, so a return to 0.2 can come just from the scene
    // load.
    engine.loadEmptyScene("Next");
    EXPECT_EQ(audio->musicMood(), MusicMood::Screens) << "a new scene starts on its screens";
    EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.2f);
}

TEST_F(AudioServiceTest, TheEnginesPauseDucksTheMusicAndTheResumeBringsItBack) {
    setMusicMood(engine, MusicMood::Run);
    engine.setPaused(true);
    // A frame runs after each change of the engine's pause, which gives the service its chance to
    // follow the engine.
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(audio->paused());
    EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.05f);
    engine.setPaused(false);
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(audio->paused());
    EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.6f) << "back at the run's volume";
}

TEST_F(AudioServiceTest, ANewBackEndIsAttachedAndGivenTheMusicANullOneIsRefused) {
    // The mood is set before the swap, so the new back end reads 0.6 only if the service hands
    // over its present volume along with the attachment.
    setMusicMood(engine, MusicMood::Run);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    audio->setBackend(std::move(next));
    EXPECT_TRUE(second->attached());
    EXPECT_FLOAT_EQ(second->musicVolume(), 0.6f);
    // After the refused null the sound still reaches `second`, so the back end in use stays in
    // place.
    audio->setBackend(nullptr);
    playSound(engine, SoundId::Defeat);
    EXPECT_EQ(second->events().size(), 1u);
}

TEST_F(AudioServiceTest, ADeviceProblemIsReportedOnce) {
    // The two messages differ, so a count of one shows that the warning is limited per service and
    // not per text. The first message is the one kept.
    audio->reportDeviceProblem("no audio output device (none found)");
    audio->reportDeviceProblem("the device went away");
    int warnings = 0;
    for (const auto& line : engine.log().lines())
        if (line.text.find("audio:") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine.log().contains("audio: no audio output device (none found); the game plays on without sound"));
}

TEST(PlaySound, AnEngineWithoutAudioIgnoresTheCallsAndPilesPitchUpAScale) {
    platform::core::Engine bare;
    playSound(bare, SoundId::PickUp); // must not throw
    setMusicMood(bare, MusicMood::Run);
    EXPECT_FLOAT_EQ(pitchForHeight(0), 1.0f);
    EXPECT_FLOAT_EQ(pitchForHeight(1), 1.0f);
    EXPECT_NEAR(pitchForHeight(3), std::exp2(4.0f / 12.0f), 1e-6f) << "the third bottle is a major third up";
    EXPECT_FLOAT_EQ(pitchForHeight(8), 2.0f);
    EXPECT_FLOAT_EQ(pitchForHeight(50), 2.0f) << "an octave at most";
    // Equal neighbours are allowed, since the pitch stays at 2 once it reaches the octave.
    for (std::size_t h = 1; h < 10; ++h) EXPECT_LE(pitchForHeight(h), pitchForHeight(h + 1));
}

} // namespace
