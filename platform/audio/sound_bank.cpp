/*
 * Turns the JSON sounds file into a SoundBank, checking it on the way so that the bank handed back
 * is complete and within range. The text is parsed into a document, readBank() walks it with
 * cursors, and one reader per kind of record refuses unknown keys, reads its fields and fills in
 * defaults for the optional ones. A fault is reported through the cursor of the value or key
 * concerned, and the readers count on fail() not returning.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/assets/json_cursor.h"
#include "platform/assets/json_document.h"
#include "platform/core/json_kind.h"

namespace platform::audio {

namespace {

using assets::JsonCursor;

// Stream formatting drops trailing zeros, so a message shows 0.5 where std::to_string would give
// 0.500000.
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Both bounds are allowed. The test is negated so that a NaN, for which every comparison is false,
// fails too.
float readIn(const JsonCursor& c, float lo, float hi) {
    const float v = c.asFloat();
    if (!(v >= lo && v <= hi)) c.fail(number(v) + " is out of range: expected " + number(lo) + " to " + number(hi));
    return v;
}

// An absent key gives `otherwise` as it stands, without a range check.
float readIn(const JsonCursor& object, std::string_view key, float lo, float hi, float otherwise) {
    auto member = object.find(key);
    return member ? readIn(*member, lo, hi) : otherwise;
}

Waveform readWave(const JsonCursor& c) {
    Waveform w;
    if (!core::enumFromName(c.asString(), w))
        c.fail("unknown waveform \"" + c.asString() + "\": expected one of " + core::enumNameList<Waveform>());
    return w;
}

// A single number (a steady value) or a list of [time, value] points in time order, within the
// sound's duration.
std::vector<EnvelopePoint> readEnvelope(const JsonCursor& c, float duration, float lo, float hi) {
    // A plain number becomes one point at time 0.
    if (c.isNumber()) return {{0.0f, readIn(c, lo, hi)}};
    if (!c.isArray()) c.fail(core::expectedFound("a number or a list of [time, value] points", c.json()));
    if (c.size() == 0) c.fail("an envelope needs at least one point");
    if (c.size() > SoundBank::kMaxEnvelopePoints)
        c.fail(std::to_string(c.size()) + " points, more than the " + std::to_string(SoundBank::kMaxEnvelopePoints) +
               " an envelope may have");
    std::vector<EnvelopePoint> points;
    c.forEachElement([&](std::size_t, const JsonCursor& point) {
        if (!point.isArray()) point.fail(core::expectedFound("a point [time, value]", point.json()));
        if (point.size() != 2)
            point.fail("expected a point [time, value], found " + std::to_string(point.size()) + " elements");
        // Braces evaluate left to right, so a bad time is reported before a bad value in the same
        // point.
        EnvelopePoint p{readIn(point.at(0), 0.0f, duration), readIn(point.at(1), lo, hi)};
        // Equal times pass, which lets an envelope jump: [0.1, 1] followed by [0.1, 0] is
        // accepted.
        if (!points.empty() && p.time < points.back().time)
            point.at(0).fail("time " + number(p.time) + " comes before the previous point's " + number(points.back().time));
        points.push_back(p);
    });
    return points;
}

SoundRecipe readSound(const JsonCursor& c) {
    c.rejectUnknownKeys({"wave", "duration", "pitch", "amplitude", "steps", "noise", "gain"});
    SoundRecipe r;
    r.wave = readWave(c["wave"]);
    // Read before the envelopes, because their point times are checked against it.
    r.duration = readIn(c["duration"], 0.001f, SoundBank::kMaxSoundSeconds);
    r.pitch = readEnvelope(c["pitch"], r.duration, 20.0f, 20000.0f);
    // The default rises to full within 5 ms and falls to 0 at the end. For a sound shorter than
    // that, the min keeps the points in time order: a duration of 0.002 gives times 0, 0.002 and
    // 0.002.
    if (auto amp = c.find("amplitude")) r.amplitude = readEnvelope(*amp, r.duration, 0.0f, 1.0f);
    else r.amplitude = {{0.0f, 0.0f}, {std::min(0.005f, r.duration), 1.0f}, {r.duration, 0.0f}};
    if (auto steps = c.find("steps")) {
        if (!steps->isArray()) steps->fail(core::expectedFound("a list of semitone offsets", steps->json()));
        if (steps->size() > SoundBank::kMaxSteps)
            steps->fail(std::to_string(steps->size()) + " steps, more than " + std::to_string(SoundBank::kMaxSteps));
        // Offsets may be fractions of a semitone, up to 48 either way; an empty list is accepted.
        steps->forEachElement([&](std::size_t, const JsonCursor& s) { r.steps.push_back(readIn(s, -48.0f, 48.0f)); });
    }
    r.noise = readIn(c, "noise", 0.0f, 1.0f, 0.0f);
    r.gain = readIn(c, "gain", 0.0f, 1.0f, 1.0f);
    return r;
}

MusicTrack readTrack(const JsonCursor& c) {
    c.rejectUnknownKeys({"wave", "root", "notes", "hold", "attack", "decay", "gain"});
    MusicTrack t;
    t.wave = readWave(c["wave"]);
    t.root = readIn(c["root"], 20.0f, 8000.0f);
    const JsonCursor notes = c["notes"];
    if (!notes.isArray()) notes.fail(core::expectedFound("a list of semitones (null for a rest)", notes.json()));
    if (notes.size() == 0) notes.fail("a track needs at least one note");
    notes.forEachElement([&](std::size_t, const JsonCursor& n) {
        // A null note is stored as kRest, so a rest keeps its place in the list and counts towards
        // the track's length.
        t.notes.push_back(n.isNull() ? SoundBank::kRest : readIn(n, -48.0f, 48.0f));
    });
    if (auto hold = c.find("hold")) {
        t.hold = hold->asInt();
        // The lower bound keeps a track from lasting no steps, since its length is notes times
        // hold.
        if (t.hold < 1 || t.hold > 64) hold->fail(std::to_string(t.hold) + " is out of range: expected 1 to 64");
    }
    // The defaults passed here are the values a new MusicTrack starts with.
    t.attack = readIn(c, "attack", 0.0f, 1.0f, t.attack);
    t.decay = readIn(c, "decay", 0.01f, 10.0f, t.decay);
    t.gain = readIn(c, "gain", 0.0f, 1.0f, t.gain);
    return t;
}

MusicRecipe readMusic(const JsonCursor& c) {
    c.rejectUnknownKeys({"stepSeconds", "volumes", "tracks"});
    MusicRecipe m;
    m.stepSeconds = readIn(c["stepSeconds"], 0.03f, 2.0f);
    if (auto volumes = c.find("volumes")) {
        volumes->rejectUnknownKeys({"screens", "run", "paused"});
        // Each volume is optional on its own; one left out keeps the value a new MusicRecipe has.
        m.screensVolume = readIn(*volumes, "screens", 0.0f, 1.0f, m.screensVolume);
        m.runVolume = readIn(*volumes, "run", 0.0f, 1.0f, m.runVolume);
        m.pausedVolume = readIn(*volumes, "paused", 0.0f, 1.0f, m.pausedVolume);
    }
    const JsonCursor tracks = c["tracks"];
    if (!tracks.isArray()) tracks.fail(core::expectedFound("a list of tracks", tracks.json()));
    if (tracks.size() == 0) tracks.fail("the music needs at least one track");
    if (tracks.size() > SoundBank::kMaxTracks)
        tracks.fail(std::to_string(tracks.size()) + " tracks, more than " + std::to_string(SoundBank::kMaxTracks));
    tracks.forEachElement([&](std::size_t i, const JsonCursor& t) {
        m.tracks.push_back(readTrack(t));
        // Length is counted in steps, so tracks may differ in note count: 8 notes held for 2 steps
        // match 16 notes held for 1. The new track is already in the list, so front() exists even
        // for the first one.
        const int steps = static_cast<int>(m.tracks.back().notes.size()) * m.tracks.back().hold;
        const int first = static_cast<int>(m.tracks.front().notes.size()) * m.tracks.front().hold;
        if (i > 0 && steps != first)
            t.fail("the track lasts " + std::to_string(steps) + " steps and the first one " + std::to_string(first) +
                   ": every track of the loop lasts the same");
    });
    // The tracks are known to be equally long by now, so the first one's length is the whole
    // loop's: 64 steps of 0.25 s last 16 s.
    const float seconds = static_cast<float>(m.loopSteps()) * m.stepSeconds;
    if (seconds > SoundBank::kMaxLoopSeconds)
        tracks.fail("the loop lasts " + number(seconds) + " s, more than " + number(SoundBank::kMaxLoopSeconds));
    return m;
}

SoundBank readBank(const assets::JsonDocument& doc) {
    const JsonCursor root(doc);
    root.rejectUnknownKeys({"sounds", "music"});
    SoundBank bank;
    bank.file = doc.fileName();
    const JsonCursor sounds = root["sounds"];
    // Marks which sounds the file has defined, since an entry of bank.sounds left at its default
    // would not show that it was missing.
    std::array<bool, kSoundCount> seen{};
    // Members may come in any order, as the name picks the slot. The parser has already refused
    // duplicate keys, so no recipe overwrites another.
    sounds.forEachMember([&](const std::string& name, const JsonCursor& recipe) {
        SoundId id;
        if (!core::enumFromName(name, id))
            recipe.failAtKey("unknown sound \"" + name + "\": expected one of " + core::enumNameList<SoundId>());
        bank.sounds[static_cast<std::size_t>(id)] = readSound(recipe);
        seen[static_cast<std::size_t>(id)] = true;
    });
    // Every id needs a recipe; the first one missing, in id order, is reported at the "sounds"
    // object.
    for (std::size_t i = 0; i < kSoundCount; ++i)
        if (!seen[i]) sounds.fail(std::string("missing sound \"") + core::enumName(static_cast<SoundId>(i)) + "\"");
    bank.music = readMusic(root["music"]);
    return bank;
}

} // namespace

// Pause wins over the mood, and a mood other than Run gets the screens' volume.
float MusicRecipe::volumeFor(MusicMood mood, bool paused) const {
    if (paused) return pausedVolume;
    return mood == MusicMood::Run ? runVolume : screensVolume;
}

// The first track stands for them all, which holds for a recipe from readMusic() because it
// refuses tracks of unequal length. Without tracks the loop has 0 steps.
int MusicRecipe::loopSteps() const {
    return tracks.empty() ? 0 : static_cast<int>(tracks.front().notes.size()) * tracks.front().hold;
}

// The size limit is handed to the source with the read, and the source's own name for the file is
// what fault messages show.
SoundBank loadSoundBank(core::AssetSource& source, const std::string& relativePath) {
    return parseSoundBank(source.readFile(relativePath, kMaxSoundsFileBytes), source.fileName(relativePath));
}

// The temporary document lives until readBank() returns, which is long enough for the cursors, as
// they are used only inside that call.
SoundBank parseSoundBank(std::string text, std::string fileName) {
    return readBank(assets::JsonDocument::parse(std::move(text), std::move(fileName)));
}

} // namespace platform::audio
