/*
 * Builds level maps in memory as the editor's JSON, converts them with readLevelMap and checks the
 * scene objects that come out. Tests place objects in world units through MapText, which turns
 * them into pixels; read() parses the text and hands back the level object, and the small lookup
 * helpers pick children and component fields out of it. Broken maps must end in a LoadError whose
 * message names the file, the object and the rule. One test sends a shipped map through the real
 * editor, and the last covers the list that orders the levels.
 */
#include "game/level_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/level_list_file.h"
#include "platform/assets/json_document.h"
#include "platform/core/load_error.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using platform::assets::JsonDocument;

// One tile is one world unit, so this is also the number of pixels per unit in the conversions
// below.
constexpr int kTile = 16;

// A map as the editor saves it: 16-pixel tiles, one object layer over an image layer.
struct MapText {
    // Starts as an array rather than null, so a map without objects still writes an empty list.
    // Ids follow the order of the calls, from 1, and the expected fault messages rely on that.
    json objects = json::array();
    // Read when an object is added, so it has to be set before the first point() or rect();
    // objects already added keep the old key.
    std::string classKey = "type";

    // A point object at world (x, z).
    MapText& point(const std::string& cls, double x, double z, json props = json::array(), std::string name = "") {
        // World x -16 is the map's left edge and z 510 its top, with z growing upwards while y
        // grows downwards. A bottle at (6.5, 10) gets x = 22.5 * 16 = 360 and y = 500 * 16 = 8000.
        objects.push_back({{"id", static_cast<int>(objects.size()) + 1}, {"name", name}, {classKey, cls}, {"point", true},
                           {"x", (x + 16) * kTile}, {"y", (510 - z) * kTile}, {"width", 0}, {"height", 0}, {"rotation", 0},
                           {"visible", true}, {"properties", props}});
        return *this;
    }
    // A rectangle centred at world (x, z), w across and d along.
    MapText& rect(const std::string& cls, double x, double z, double w, double d, json props = json::array()) {
        // The file stores a rectangle by its top left corner, so half the width comes off x and
        // half the depth is added to z. A station at (6, 110) of 20 by 2 gets x = 12 * 16 = 192, y
        // = 399 * 16 = 6384, width 320 and height 32.
        objects.push_back({{"id", static_cast<int>(objects.size()) + 1}, {"name", ""}, {classKey, cls},
                           {"x", (x - w / 2 + 16) * kTile}, {"y", (510 - z - d / 2) * kTile}, {"width", w * kTile},
                           {"height", d * kTile}, {"rotation", 0}, {"visible", true}, {"properties", props}});
        return *this;
    }
    std::string text() const {
        // The 44 by 540 size matters: the reader refuses a map of another height. The image layer
        // comes first, so the reader has to find the object layer behind it.
        return json{{"orientation", "orthogonal"}, {"infinite", false}, {"width", 44}, {"height", 540}, {"tilewidth", kTile},
                    {"tileheight", kTile}, {"type", "map"}, {"version", "1.8"}, {"tiledversion", "1.8.2"},
                    {"layers",
                     {{{"id", 1}, {"name", "Track"}, {"type", "imagelayer"}, {"image", "track.png"}},
                      {{"id", 2}, {"name", "Objects"}, {"type", "objectgroup"}, {"objects", objects}}}}}
            .dump();
    }
};

// The missing result is a non-fatal failure, so a null json is returned instead of dereferencing
// an empty optional.
json read(const MapText& m, const std::string& name = "Level77") {
    const JsonDocument doc = JsonDocument::parse(m.text(), "levels/" + name + ".tmj");
    auto objects = level_map::readLevelMap(doc, name);
    EXPECT_TRUE(objects.has_value());
    return objects ? (*objects)["objects"][0] : json();
}

// Looks at direct children only and returns copies, in the order the level holds them. Callers use
// at(0), which throws when nothing was found and so fails the test instead of reading past the
// end.
std::vector<json> named(const json& level, const std::string& name) {
    std::vector<json> found;
    for (const auto& c : level["children"])
        if (c.value("name", "") == name) found.push_back(c);
    return found;
}

// The pointer leads into o and is valid only as long as o is. With a temporary from named() it has
// to be used up within the same expression. The object must have a components list.
const json* component(const json& o, const std::string& type) {
    for (const auto& c : o["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// Makes a whole properties list with a single entry, since the file keeps properties as an array
// of name, type and value.
json p(const std::string& name, const std::string& type, json value) {
    return json::array({{{"name", name}, {"type", type}, {"value", value}}});
}

TEST(LevelMap, EveryClassBecomesTheObjectsTheGamePlays) {
    MapText m;
    m.point("Bottle", 6.5, 10)
        .point("Bottle", 2.5, 65, p("tilted", "bool", true), "Tilted")
        .rect("Station", 6, 110, 20, 2)
        .rect("Obstacle", 12, 185, 4, 2)
        .point("ThiefHands", 5, 260)
        .point("ThiefHands", 5, 300, p("side", "string", "left"))
        .rect("Customer", 2, 150, 2.5, 2)
        .rect("LevelUpGate", 6, 200, 20, 2)
        .rect("DepositGate", 13.5, 330, 6, 2)
        .rect("Falser", 6, 425, 20, 1)
        .point("Faucet", -9, 130, p("timer", "float", 5.5))
        .rect("Slower", 6, 60, 20, 1)
        .rect("Faster", 6, 85, 20, 1)
        .point("Hint", 5, 40, p("text", "string", "Drag to steer"));
    const json level = read(m);
    // The id is the map's name in lower case; the references and the hint key checked below are
    // built from it.
    EXPECT_EQ(level["id"], "level77");
    EXPECT_EQ(level["active"], false);

    // Bottles: the first one is made by the game, each refers to the run controller.
    ASSERT_EQ(named(level, "Perfume_First").size(), 1u);
    // No object in the map asks for this bottle: it is added to the two placed ones, which makes
    // three in all.
    EXPECT_EQ(named(level, "Perfume_First")[0]["position"], json({5, 6.82, -16.93}));
    const json plain = named(level, "Perfume_1").at(0);
    EXPECT_EQ(plain["position"], json({6.5, 6.82, 10}));
    EXPECT_FALSE(plain.contains("rotation"));
    const json tilted = named(level, "Tilted").at(0);
    EXPECT_EQ(tilted["rotation"], json({0, 0, 75}));
    // The overrides are checked by position: the run controller comes first, and the tilt flag
    // follows it.
    EXPECT_EQ(tilted["overrides"][1], json({{"component", "PerfumeScript"}, {"field", "is_rotated"}, {"value", true}}));
    EXPECT_EQ(tilted["overrides"][0]["value"], "#gm/GameManager");

    // The station's group carries its speed trigger 6 beyond.
    const json station = named(level, "Station1").at(0);
    EXPECT_EQ(station["position"], json({6, 10, 110}));
    EXPECT_EQ(station["children"][1]["tag"], "faster1");
    EXPECT_EQ(station["children"][1]["position"], json({0, 0, 6}));

    const json obstacle = named(level, "Obstacle").at(0);
    EXPECT_EQ((*component(obstacle, "BoxCollider"))["size"], json({4, 12, 2}));
    // The obstacle is 4 wide and 4 / 3 is held to four decimals, so the exact comparison with
    // 1.3333 works.
    EXPECT_EQ(obstacle["children"][0]["scale"], json({1.3333, 1, 1}));

    // Hands without a side give a left and a right one, and those marked left give one more left:
    // two left, one right.
    EXPECT_EQ(named(level, "LeftHand").size(), 2u);
    EXPECT_EQ(named(level, "RightHand").size(), 1u) << "the second pair is its left hand only";
    // The right hand's child is mirrored by a negative x scale.
    EXPECT_EQ(named(level, "RightHand")[0]["children"][0]["scale"], json({-1, 1, 1}));
    EXPECT_EQ(named(level, "Customer").at(0)["tag"], "BadWoman");
    EXPECT_NE(component(named(level, "LevelUpGate").at(0), "LevelUpScript"), nullptr);
    EXPECT_EQ((*component(named(level, "DepositTrigger").at(0), "BoxCollider"))["size"], json({6, 12, 2}));
    EXPECT_EQ((*component(named(level, "Faucet").at(0), "MuslukScript"))["Timer"], 5.5);
    EXPECT_EQ(named(level, "Slower").at(0)["tag"], "slower");
    EXPECT_EQ(named(level, "Faster").at(0)["tag"], "faster");
    // The hint carries its text and a key naming the map and the object.
    const json hint = named(level, "Hint").at(0);
    EXPECT_EQ(hint["position"][2], 40);
    EXPECT_EQ((*component(hint, "LevelHint"))["text"], "Drag to steer");
    // The hint is the fourteenth object added, so the key here is HINT_level77_14.
    EXPECT_EQ((*component(hint, "LevelHint"))["key"], "HINT_level77_" + std::to_string(m.objects.back()["id"].get<int>()));

    // The gate's marker is made 95 beyond; the deposit gate takes the designer's at 425.
    std::vector<double> falsers;
    for (const auto& f : named(level, "Falser")) falsers.push_back(f["position"][2]);
    // Sorted so that the test does not depend on the order in which made and placed markers are
    // stored.
    std::sort(falsers.begin(), falsers.end());
    EXPECT_EQ(falsers, (std::vector<double>{295, 425}));

    // The finish: one zone for every bottle past the eighth, and the binding names them all.
    EXPECT_EQ(named(level, "Finish_Line").size() + named(level, "FinishLine").size(), 1u);
    EXPECT_EQ(named(level, "Finish").at(0)["position"][2], 498);
    const json& binding = *component(level, "LevelBinding");
    EXPECT_EQ(binding["station_1"], "#level77_station1");
    // The map has one station, so the second reference is present but null.
    EXPECT_EQ(binding["station_2"], nullptr);
    EXPECT_EQ(binding["first_perfume"], "#level77_first");
    EXPECT_EQ(binding["multiplier_list"].size(), 1u) << "3 bottles need one zone";
    EXPECT_EQ(named(level, "Multiplier_x1").size(), 1u);
}

TEST(LevelMap, ReadsTheClassUnderEitherKeyAndFillsInDefaults) {
    for (const char* key : {"type", "class"}) {
        MapText m;
        m.classKey = key;
        // Twelve bottles from z 20 to 75, and the one the reader adds makes thirteen. The added
        // one has its own name, so the placed ones are numbered 1 to 12.
        for (int i = 0; i < 12; ++i) m.point("Bottle", 4, 20 + 5 * i);
        m.rect("Station", 6, 100, 20, 2).rect("Station", 6, 200, 20, 2).point("Faucet", -9, 50);
        const json level = read(m);
        EXPECT_EQ(named(level, "Perfume_12").size(), 1u) << key;
        // The trigger's tag carries the station's number: faster1 for the first and faster2 for
        // the second.
        EXPECT_EQ(named(level, "Station2").at(0)["children"][1]["tag"], "faster2") << key;
        // This faucet has no timer property, so the default of 7 applies.
        EXPECT_EQ((*component(named(level, "Faucet").at(0), "MuslukScript"))["Timer"], 7.0) << key;
        // Zones are seven fewer than bottles here, 13 - 7 = 6, as in the crowded map below with 32
        // - 7 = 25.
        EXPECT_EQ((*component(level, "LevelBinding"))["multiplier_list"].size(), 6u) << key << ": 13 bottles need 6 zones";
    }
}

TEST(LevelMap, FaultsNameTheMapTheObjectAndTheRule) {
    struct Case {
        const char* what;
        MapText map;
        std::string expected;
    };
    // Bottles take ids 1 to 20, the gate 21 and the marker 22. With the added bottle the stack can
    // hold 21, and its length is 3.07 + 20 * 4 = 83.07, more than the 20 units between gate and
    // marker.
    MapText many;
    for (int i = 0; i < 20; ++i) many.point("Bottle", 4, 20 + 4 * i);
    many.rect("LevelUpGate", 6, 120, 20, 2).rect("Falser", 6, 140, 20, 1);
    // 31 placed bottles and the added one make 32.
    MapText crowded;
    for (int i = 0; i < 31; ++i) crowded.point("Bottle", 4, 20 + 4 * i);
    // The second gate stands 40 beyond the first, nearer than the 83.07 of the longest stack and
    // before the marker that would be made 95 beyond.
    MapText close;
    for (int i = 0; i < 20; ++i) close.point("Bottle", 4, 20 + 4 * i);
    close.rect("LevelUpGate", 6, 120, 20, 2).rect("LevelUpGate", 6, 160, 20, 2);
    MapText rotated;
    rotated.rect("Obstacle", 6, 50, 3, 2);
    // The builder writes a rotation of 0, so the value is changed in the finished object.
    rotated.objects[0]["rotation"] = 30;
    // Each expected text is only a part of the message. The chained calls return a reference to a
    // temporary map, which the row copies before the temporary ends.
    const Case cases[] = {
        {"an unknown class", MapText().point("Perfume", 4, 20, json::array(), "Pf"), "object 1 \"Pf\" (class Perfume): unknown class"},
        {"a property of the wrong type", MapText().point("Bottle", 4, 20, p("tilted", "string", "yes")),
         "object 1 \"\" (class Bottle): property \"tilted\" is a bool, not a string"},
        {"an unknown property", MapText().point("Bottle", 4, 20, p("colour", "string", "red")), "unknown property \"colour\""},
        {"a bottle off the track", MapText().point("Bottle", 20, 40), "(class Bottle): off the track: bottles lie within x -3 .. 15"},
        {"an obstacle over the road", MapText().rect("Obstacle", 16, 40, 3, 2), "(class Obstacle): off the track: it spans x 14.5 .. 17.5"},
        {"a gate past the finish line", MapText().rect("LevelUpGate", 6, 470, 20, 2), "off the track: objects lie between z -10"},
        {"a re-arm marker the stack reaches first", many,
         "object 22 \"\" (class Falser): the re-arm marker of gate object 21 \"\" (class LevelUpGate) lies 20 beyond it; its longest stack (21 bottles) is 83.07 long"},
        {"a gate before the last one's marker", close, "object 22 \"\" (class LevelUpGate): it lies 40 beyond object 21"},
        {"a third station", MapText().rect("Station", 6, 50, 20, 2).rect("Station", 6, 150, 20, 2).rect("Station", 6, 250, 20, 2),
         "object 3 \"\" (class Station): a level has at most two stations"},
        {"more bottles than zones", crowded, "the map places 32 bottles (with the first), which need 25 multiplier zones"},
        {"a faucet on the track", MapText().point("Faucet", 2, 50), "(class Faucet): off the track side"},
        {"a rotated object", rotated, "(class Obstacle): a level object is not rotated in the editor"},
        {"a hint without text", MapText().point("Hint", 5, 40, json::array(), "Tip"),
         "object 1 \"Tip\" (class Hint): a hint shows its property \"text\" in one line, and this one has none"},
        {"a hint too long for a line", MapText().point("Hint", 5, 40, p("text", "string", std::string(49, 'a'))),
         "(class Hint): a hint shows in one line: its text has 49 characters, at most 48 fit"},
    };
    for (const Case& c : cases) {
        // Parsed outside the try block, so text that is not valid JSON cannot pass for the
        // expected fault.
        const JsonDocument doc = JsonDocument::parse(c.map.text(), "levels/Broken.tmj");
        try {
            level_map::readLevelMap(doc, "Broken");
            ADD_FAILURE() << c.what << ": no fault";
        } catch (const platform::core::LoadError& e) {
            const std::string what = e.what();
            // rfind with position 0 matches only at the start, so the message has to begin with
            // the file's path.
            EXPECT_EQ(what.rfind("levels/Broken.tmj:", 0), 0u) << c.what << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.what << ": " << what;
        }
    }
}

TEST(LevelMap, RefusesAMapOfAnotherSizeAndLeavesOtherFilesAlone) {
    json wrong = json::parse(MapText().text());
    // Only the height differs from a map that is otherwise well formed, so the size is the one
    // thing to complain about.
    wrong["height"] = 300;
    const JsonDocument small = JsonDocument::parse(wrong.dump(), "levels/Small.tmj");
    try {
        level_map::readLevelMap(small, "Small");
        ADD_FAILURE() << "a map 300 tiles long was read";
    } catch (const platform::core::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("a level map is 44 x 540 tiles"), std::string::npos) << e.what();
    }
    // A document with plain objects and no map layers is not a fault: the reader returns an empty
    // optional.
    const JsonDocument objects = JsonDocument::parse(R"({"objects": []})", "levels/Plain.json");
    EXPECT_FALSE(level_map::readLevelMap(objects, "Plain").has_value());
}

// The editor itself opens and saves a shipped map; the game reads what it saved as the same level.
TEST(LevelMap, ReadsAMapSavedByTheEditor) {
    // The shell looks for the editor first, so a machine without it skips the test rather than
    // failing.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "the level editor (Debian's tiled) is not installed";
    test_support::TempDir dir("level-map");
    const std::string shipped = std::string(SCENTSTACK_ASSETS_DIR) + "/levels/Level03.tmj";
    const std::string saved = (dir.path() / "Level03.tmj").string();
    // The offscreen platform lets the Qt program run without a display, and error output is joined
    // to the normal output so the failure message shows it.
    const auto run = test_support::runCommand("QT_QPA_PLATFORM=offscreen tiled --export-map json '" + shipped + "' '" + saved + "' 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const JsonDocument original = JsonDocument::load(shipped);
    const JsonDocument resaved = JsonDocument::load(saved);
    const auto a = level_map::readLevelMap(original, "Level03");
    const auto b = level_map::readLevelMap(resaved, "Level03");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // Two empty levels would also be equal, so the level must hold a good number of objects too.
    EXPECT_GT((*b)["objects"][0]["children"].size(), 50u);
}

TEST(LevelList, ListsEachMapAndTheLevelsThatRepeat) {
    const JsonDocument doc = JsonDocument::parse(
        R"({"levels": [{"map": "Level01"}, {"map": "Level02", "repeats": true}, {"map": "Level03", "repeats": true}]})",
        "levels/LevelList.json");
    const auto objects = level_list::readLevelList(doc, "LevelList");
    ASSERT_TRUE(objects);
    const json& list = (*objects)["objects"];
    // Three includes, one per map, and then the object holding the order.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], json({{"include", "@levels/Level01"}}));
    EXPECT_EQ(list[3]["id"], "levelOrder");
    const json& fields = list[3]["components"][0]["fields"];
    EXPECT_EQ(fields["levels"], json({"#level01", "#level02", "#level03"}));
    // Repeating levels are given as indexes from 0 into the levels list, so Level02 and Level03
    // become 1 and 2.
    EXPECT_EQ(fields["repeatLevels"], json({1, 2}));

    // The last row misspells the key as repeat: an unknown key is refused, not ignored.
    const struct {
        const char* text;
        const char* expected;
    } faults[] = {
        {R"({"levels": [{"map": "A"}, {"map": "A"}]})", "\"A\" is listed twice"},
        {R"({"levels": [{"map": "../A"}]})", "a level is named by its map file"},
        {R"({"levels": []})", "the list holds no level"},
        {R"({"levels": [{"map": "A", "repeat": true}]})", "repeat"},
    };
    for (const auto& f : faults) {
        const JsonDocument bad = JsonDocument::parse(f.text, "levels/LevelList.json");
        try {
            level_list::readLevelList(bad, "LevelList");
            ADD_FAILURE() << f.text;
        } catch (const platform::core::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(f.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
