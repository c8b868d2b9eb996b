// The sounds file: the shipped one reads and makes every sound; a broken one is refused with the
// file, the place and the fault.
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <string>

#include "app/engine_setup.h"
#include "platform/assets/file_asset_source.h"
#include "platform/core/load_error.h"

namespace {

using namespace platform::audio;

// A small file that is valid, with every sound; `sound` replaces the recipe of "pickUp" and
// `music` the music's object.
std::string bankText(const std::string& sound = R"({ "wave": "sine", "duration": 0.1, "pitch": 440 })",
                     const std::string& music = R"({ "stepSeconds": 0.1, "tracks": [ { "wave": "sine", "root": 220, "notes": [0, null] } ] })",
                     const std::string& extraSound = "") {
    std::string text = "{\n  \"sounds\": {\n    \"pickUp\": " + sound;
    // Starts at 1 because "pickUp" is already written, which relies on it being the SoundId of
    // value 0. With another order one name would appear twice and another not at all.
    for (std::size_t i = 1; i < kSoundCount; ++i)
        text += std::string(",\n    \"") + platform::core::enumName(static_cast<SoundId>(i)) +
                R"(": { "wave": "square", "duration": 0.05, "pitch": 300 })";
    text += extraSound;
    text += "\n  },\n  \"music\": " + music + "\n}\n";
    return text;
}

TEST(SoundBank, TheShippedFileHasEverySoundAndALoop) {
    platform::assets::FileAssetSource shippedAssets(app::defaultAssetsDir());
    // Reads the real assets directory, so a fault in the shipped file surfaces here as an uncaught
    // LoadError and fails the test.
    const SoundBank bank = loadSoundBank(shippedAssets, app::kSoundsFile);
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        const SoundRecipe& r = bank.sounds[i];
        EXPECT_GT(r.duration, 0.0f) << platform::core::enumName(static_cast<SoundId>(i));
        EXPECT_FALSE(r.pitch.empty());
    }
    EXPECT_GT(bank.music.loopSteps(), 0);
    EXPECT_LT(bank.music.screensVolume, bank.music.runVolume) << "the screens play the music quieter than the run";
}

TEST(SoundBank, ReadsEveryPartOfARecipe) {
    // The three volumes differ from one another, so a reader that mixed up two of them would fail
    // the checks below.
    const SoundBank bank = parseSoundBank(
        bankText(R"({ "wave": "triangle", "duration": 0.2, "pitch": [[0, 400], [0.2, 800]], "amplitude": [[0, 0], [0.1, 1]],
                      "steps": [0, 7], "noise": 0.25, "gain": 0.5 })",
                 R"({ "stepSeconds": 0.2, "volumes": { "screens": 0.1, "run": 0.7, "paused": 0.05 },
                      "tracks": [ { "wave": "saw", "root": 110, "notes": [0, null, 3], "hold": 2, "attack": 0.02, "decay": 0.3, "gain": 0.4 } ] })"),
        "Sounds.json");
    const SoundRecipe& r = bank.recipe(SoundId::PickUp);
    EXPECT_EQ(r.wave, Waveform::Triangle);
    EXPECT_FLOAT_EQ(r.duration, 0.2f);
    // An ASSERT rather than an EXPECT, because the next lines index the second point. That point
    // lies exactly at the duration, 0.2, so the end of the sound is itself a permitted time.
    ASSERT_EQ(r.pitch.size(), 2u);
    EXPECT_FLOAT_EQ(r.pitch[1].time, 0.2f);
    EXPECT_FLOAT_EQ(r.pitch[1].value, 800.0f);
    ASSERT_EQ(r.amplitude.size(), 2u);
    EXPECT_EQ(r.steps, (std::vector<float>{0.0f, 7.0f}));
    EXPECT_FLOAT_EQ(r.noise, 0.25f);
    EXPECT_FLOAT_EQ(r.gain, 0.5f);
    const MusicRecipe& m = bank.music;
    // Three notes held for 2 steps each make 6; the rest in the middle takes up its time like a
    // note.
    EXPECT_EQ(m.loopSteps(), 6);
    EXPECT_FLOAT_EQ(m.volumeFor(MusicMood::Screens, false), 0.1f);
    EXPECT_FLOAT_EQ(m.volumeFor(MusicMood::Run, false), 0.7f);
    // The paused flag wins over the mood: Run alone gives 0.7, Run while paused gives 0.05.
    EXPECT_FLOAT_EQ(m.volumeFor(MusicMood::Run, true), 0.05f);
    ASSERT_EQ(m.tracks.size(), 1u);
    // A null in the file is kept in its place as the rest marker, so the notes after it do not
    // move forward.
    EXPECT_EQ(m.tracks[0].notes[1], SoundBank::kRest);
    EXPECT_EQ(m.tracks[0].wave, Waveform::Saw);

    // Left out, the amplitude rises at once and fades over the whole sound.
    const SoundRecipe& plain = bank.recipe(SoundId::Sale);
    // Guards the back() calls, which need a non-empty envelope. bankText writes this sound with no
    // amplitude and a duration of 0.05, so the last point should be 0 at time 0.05.
    ASSERT_GE(plain.amplitude.size(), 2u);
    EXPECT_FLOAT_EQ(plain.amplitude.back().time, plain.duration);
    EXPECT_FLOAT_EQ(plain.amplitude.back().value, 0.0f);
}

// One damaged file and the report it must produce. The text is an owned string because most cases
// build it with bankText, while the other strings are literals.
struct Broken {
    const char* what;
    std::string text;
    int line;                 // where the fault is reported
    const char* path;         // the JSON path in the message
    const char* fault;        // a fragment of the fault
};

class SoundBankFaults : public ::testing::TestWithParam<Broken> {};

// Only a LoadError is caught, so any other exception fails the case. If parsing succeeds, FAIL
// records that and leaves the test at once.
TEST_P(SoundBankFaults, NameTheFileThePlaceAndTheFault) {
    const Broken& b = GetParam();
    try {
        parseSoundBank(b.text, "assets/audio/Sounds.json");
        FAIL() << b.what << ": accepted";
    } catch (const platform::core::LoadError& e) {
        EXPECT_EQ(e.file(), "assets/audio/Sounds.json") << b.what;
        EXPECT_EQ(e.line(), b.line) << b.what << ": " << e.what();
        // The path is searched for in the full message and the wording below in the fault alone,
        // both as fragments, so text around them may change freely.
        EXPECT_NE(std::string(e.what()).find(b.path), std::string::npos) << b.what << ": " << e.what();
        EXPECT_NE(e.fault().find(b.fault), std::string::npos) << b.what << ": " << e.what();
    }
}

// An envelope of `count` points, each at time 0.
std::string envelopeOf(std::size_t count) {
    // Two points give "[[0, 0.5], [0, 0.5]]". Equal times pass the reader's order check, so an
    // envelope made here can be refused only for its number of points.
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + std::string("[0, 0.5]");
    return text + "]";
}

const std::string kMusicLine4 = R"({ "stepSeconds": 0.1, "tracks": [ { "wave": "sine", "root": 220, "notes": [0, 0] },
    { "wave": "sine", "root": 110, "notes": [0] } ] })";

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundBankFaults,
    ::testing::Values(
        Broken{"unknown waveform", bankText(R"({ "wave": "sawtooth", "duration": 0.1, "pitch": 440 })"), 3, "sounds.pickUp.wave",
               "unknown waveform \"sawtooth\": expected one of sine, square, triangle, saw, noise"},
        Broken{"duration out of range", bankText(R"({ "wave": "sine", "duration": 9, "pitch": 440 })"), 3, "sounds.pickUp.duration",
               "9 is out of range: expected 0.001 to 4"},
        Broken{"points out of order", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": [[0.05, 440], [0.01, 880]] })"), 3,
               "sounds.pickUp.pitch[1][0]", "comes before the previous point's"},
        Broken{"point past the end", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": [[0, 440], [0.5, 880]] })"), 3,
               "sounds.pickUp.pitch[1][0]", "0.5 is out of range"},
        Broken{"a point of three", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": [[0, 440, 1]] })"), 3,
               "sounds.pickUp.pitch[0]", "expected a point [time, value], found 3 elements"},
        Broken{"wrong type", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440, "gain": "loud" })"), 3,
               "sounds.pickUp.gain", "expected a number, found a string"},
        Broken{"unknown field", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440, "pan": 1 })"), 3, "sounds.pickUp.pan",
               "unknown field 'pan'"},
        Broken{"missing field", bankText(R"({ "wave": "sine", "pitch": 440 })"), 3, "sounds.pickUp", "missing field 'duration'"},
        Broken{"unknown sound", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440 })", R"({ "stepSeconds": 0.1, "tracks": [ { "wave": "sine", "root": 220, "notes": [0] } ] })",
                                         ",\n    \"pickup\": { \"wave\": \"sine\", \"duration\": 0.1, \"pitch\": 440 }"),
               static_cast<int>(3 + kSoundCount), "sounds.pickup", "unknown sound \"pickup\": expected one of pickUp,"},
        Broken{"tracks of different lengths", bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440 })", kMusicLine4),
               static_cast<int>(5 + kSoundCount), "music.tracks[1]", "the track lasts 1 steps and the first one 2"},
        Broken{"an envelope of 65 points",
               bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440, "amplitude": )" + envelopeOf(SoundBank::kMaxEnvelopePoints + 1) + " }"),
               3, "sounds.pickUp.amplitude", "65 points, more than the 64 an envelope may have"},
        Broken{"syntax error", "{ \"sounds\": { ,\n } }", 1, "", ""},
        Broken{"a sound left out", "{ \"sounds\": {\n \"pickUp\": { \"wave\": \"sine\", \"duration\": 0.1, \"pitch\": 440 } },\n \"music\": {} }", 1,
               "sounds", "missing sound \"bottleFilled\""}),
    [](const ::testing::TestParamInfo<Broken>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "wrong type"
        // becomes "wrong_type". Names must also be unique, so two descriptions may not differ in
        // punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SoundBank, AMissingFileIsNamed) {
    try {
        platform::assets::FileAssetSource nowhere("/nonexistent");
        loadSoundBank(nowhere, "Sounds.json");
        FAIL() << "accepted";
    } catch (const platform::core::LoadError& e) {
        // The message must show the source's directory joined to the requested name, not just the
        // "Sounds.json" that was asked for.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Sounds.json"), std::string::npos) << e.what();
    }
}

} // namespace

namespace {

// The accepted side of the limit: exactly kMaxEnvelopePoints is read and kept whole, while the
// case with one more is refused above.
TEST(SoundBank, AnEnvelopeMayHoldUpToItsBound) {
    const SoundBank bank = parseSoundBank(
        bankText(R"({ "wave": "sine", "duration": 0.1, "pitch": 440, "amplitude": )" + envelopeOf(SoundBank::kMaxEnvelopePoints) + " }"),
        "Sounds.json");
    EXPECT_EQ(bank.recipe(SoundId::PickUp).amplitude.size(), SoundBank::kMaxEnvelopePoints);
}

} // namespace
