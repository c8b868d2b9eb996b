/*
 * Checks a cursor that reads typed values from a parsed JSON document and, on a bad read, throws
 * an error with file, line, column and path. The tests start from one fixed text and step down by
 * key and index; each step yields a cursor that knows its own path. One table covers the failures
 * with their full messages. The other tests cover good reads, the limits of integers and the order
 * of walks.
 */
#include "platform/assets/json_cursor.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::assets {
namespace {

// The expected lines and columns are counted in this text, so a space or line added here shifts
// them. The camera's keys are not in alphabetical order, which lets the tests tell file order from
// sorted order. Several fields exist to be misread: "size" and "tint" have the wrong length for
// some vectors, and "bad" holds a string at index 1.
const char* const sceneText = R"({
  "objects": [
    {"name": "Camera", "zeta": 1, "active": true, "position": [0, 2, -5]},
    {
      "name": "Player",
      "components": [
        {"type": "Transform"},
        {"type": "GameMng", "fields": {"gameMng": 3, "speed": 2.5, "big": 3000000000, "low": -3000000000,
          "tint": [1, 0.5, 0, 1], "size": [2, 3], "huge": 1e39, "bad": [0, "2", -5],
          "my key": 7, "label": "x"}}
      ]
    }
  ]
})";

// The scene and the cursors the cases start from.
struct Scene {
    // Must stay ahead of root: members are initialised in the order of declaration, and root is
    // built from the document.
    JsonDocument document = JsonDocument::parse(sceneText, "scene.json");
    JsonCursor root{document};

    JsonCursor objects() const { return root["objects"]; }
    // Leads to objects[1].components[1].fields, the path that opens most of the expected messages.
    JsonCursor fields() const { return objects().at(1)["components"].at(1)["fields"]; }
};

// The read has to throw DataError, and the message is the complete text expected from it.
struct ReadCase {
    const char* name;
    std::function<void(const Scene&)> read;
    const char* message;
};

TEST(JsonCursor, EachBadReadNamesTheExactPathAndPlace) {
    const Scene scene;
    // A wrong value is reported where the value starts: "gameMng" has its key at 8:40 and its 3 at
    // 8:51. A missing field or an index past the end has no place of its own, so the enclosing
    // object or array is named. An unknown key is reported at the key, and "zeta" comes before
    // "active" because the file order decides. 1e39 is refused as it exceeds the largest float,
    // about 3.4e38. The root has an empty path, so its message has no path part.
    const ReadCase cases[] = {
        {"wrong type at a nested path", [](const Scene& t) { t.fields()["gameMng"].asString(); },
         "scene.json:8:51: objects[1].components[1].fields.gameMng: expected a string, found an integer"},
        {"missing field", [](const Scene& t) { t.objects().at(0)["tag"]; },
         "scene.json:3:5: objects[0]: missing field 'tag'"},
        {"unknown key, first in file order", [](const Scene& t) { t.objects().at(0).rejectUnknownKeys({"name", "position"}); },
         "scene.json:3:24: objects[0].zeta: unknown field 'zeta'"},
        {"int above range", [](const Scene& t) { t.fields()["big"].asInt(); },
         "scene.json:8:75: objects[1].components[1].fields.big: integer 3000000000 is out of range "
         "(-2147483648 to 2147483647)"},
        {"int below range", [](const Scene& t) { t.fields()["low"].asInt(); },
         "scene.json:8:94: objects[1].components[1].fields.low: integer -3000000000 is out of range "
         "(-2147483648 to 2147483647)"},
        {"float where int expected", [](const Scene& t) { t.fields()["speed"].asInt(); },
         "scene.json:8:63: objects[1].components[1].fields.speed: expected an integer, found 2.5"},
        {"string where int expected", [](const Scene& t) { t.fields()["label"].asInt(); },
         "scene.json:10:33: objects[1].components[1].fields.label: expected an integer, found a string"},
        {"vec3 of wrong length", [](const Scene& t) { t.fields()["size"].asVec3(); },
         "scene.json:9:43: objects[1].components[1].fields.size: expected an array of 3 numbers, found 2 elements"},
        {"vec2 of wrong length", [](const Scene& t) { t.fields()["tint"].asVec2(); },
         "scene.json:9:19: objects[1].components[1].fields.tint: expected an array of 2 numbers, found 4 elements"},
        {"vec3 that is no array", [](const Scene& t) { t.fields()["gameMng"].asVec3(); },
         "scene.json:8:51: objects[1].components[1].fields.gameMng: expected an array of 3 numbers, found an integer"},
        {"vec3 with a string element", [](const Scene& t) { t.fields()["bad"].asVec3(); },
         "scene.json:9:76: objects[1].components[1].fields.bad[1]: expected a number, found a string"},
        {"float beyond range", [](const Scene& t) { t.fields()["huge"].asFloat(); },
         "scene.json:9:59: objects[1].components[1].fields.huge: number 1e+39 is out of range for a float"},
        {"bool from a string", [](const Scene& t) { t.fields()["label"].asBool(); },
         "scene.json:10:33: objects[1].components[1].fields.label: expected a boolean, found a string"},
        {"quoted key in the path", [](const Scene& t) { t.fields()["my key"].asString(); },
         R"(scene.json:10:21: objects[1].components[1].fields["my key"]: expected a string, found an integer)"},
        {"field of an array", [](const Scene& t) { t.objects()["name"]; },
         "scene.json:2:14: objects: expected an object, found an array"},
        {"has on an array", [](const Scene& t) { t.objects().has("name"); },
         "scene.json:2:14: objects: expected an object, found an array"},
        {"element of the root object", [](const Scene& t) { t.root.at(0); },
         "scene.json:1:1: expected an array, found an object"},
        {"element past the end", [](const Scene& t) { t.objects().at(2); },
         "scene.json:2:14: objects: expected an element at index 2, but the array has 2"},
        {"size of a string", [](const Scene& t) { t.fields()["label"].size(); },
         "scene.json:10:33: objects[1].components[1].fields.label: expected an array or an object, found a string"},
        {"elements of an object", [](const Scene& t) { t.fields().forEachElement([](std::size_t, const JsonCursor&) {}); },
         "scene.json:8:39: objects[1].components[1].fields: expected an array, found an object"},
        {"fault inside a walk", [](const Scene& t) {
             // The camera has no components, so the callback throws on element 0; the error must
             // pass through the walk unchanged.
             t.objects().forEachElement([](std::size_t, const JsonCursor& object) { object["components"]; });
         },
         "scene.json:3:5: objects[0]: missing field 'components'"},
        {"loader's own fault", [](const Scene& t) { t.fields()["label"].fail("no such label"); },
         "scene.json:10:33: objects[1].components[1].fields.label: no such label"},
        {"loader's own fault at a key", [](const Scene& t) { t.fields()["label"].failAtKey("renamed to 'text'"); },
         "scene.json:10:24: objects[1].components[1].fields.label: renamed to 'text'"},
    };
    for (const ReadCase& c : cases) {
        // Adds the row's name to a failure, as all rows share the same assertions.
        SCOPED_TRACE(c.name);
        try {
            c.read(scene);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "did not fail";
        } catch (const DataError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(JsonCursor, ReadsTypedValues) {
    const Scene scene;
    const JsonCursor camera = scene.objects().at(0);
    EXPECT_EQ(camera["name"].asString(), "Camera");
    EXPECT_TRUE(camera["active"].asBool());
    EXPECT_EQ(camera["position"].asVec3(), glm::vec3(0.0f, 2.0f, -5.0f));
    EXPECT_EQ(scene.fields()["gameMng"].asInt(), 3);
    EXPECT_FLOAT_EQ(scene.fields()["gameMng"].asFloat(), 3.0f);  // ints are accepted as floats
    EXPECT_FLOAT_EQ(scene.fields()["speed"].asFloat(), 2.5f);
    EXPECT_EQ(scene.fields()["tint"].asVec4(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(scene.fields()["size"].asVec2(), glm::vec2(2.0f, 3.0f));
    // The same number is refused as an int in the table above, so the limit belongs to the type
    // asked for and not to the document.
    EXPECT_FLOAT_EQ(scene.fields()["big"].asFloat(), 3e9f);

    EXPECT_TRUE(camera.has("zeta"));
    EXPECT_FALSE(camera.has("tag"));
    // A missing key gives an empty result here, where the index operator throws.
    EXPECT_FALSE(camera.find("tag").has_value());
    // Stops the test if the key is missing, because the next check dereferences the result.
    ASSERT_TRUE(camera.find("zeta").has_value());
    EXPECT_EQ(camera.find("zeta")->path().str(), "objects[0].zeta");
    EXPECT_EQ(camera.size(), 4u);
    EXPECT_EQ(scene.objects().size(), 2u);
    // The value begins at its bracket, column 63, and the key at its opening quote, column 51.
    EXPECT_EQ(camera["position"].location(), (Location{3, 63}));
    EXPECT_EQ(camera["position"].keyLocation(), (Location{3, 51}));
    // The allowed keys are given in another order than in the file, which must not matter.
    EXPECT_NO_THROW(camera.rejectUnknownKeys({"position", "active", "zeta", "name"}));
}

// The first two numbers are the limits of a 32-bit int and the next two lie one beyond them, so a
// check that is off by one fails.
TEST(JsonCursor, IntAcceptsItsWholeRangeAndNoFraction) {
    const JsonDocument document =
        JsonDocument::parse("[2147483647, -2147483648, 2147483648, -2147483649, 3.0, 1e2, 0]", "t.json");
    const JsonCursor list(document);
    EXPECT_EQ(list.at(0).asInt(), 2147483647);
    EXPECT_EQ(list.at(1).asInt(), -2147483648);
    EXPECT_THROW(list.at(2).asInt(), DataError);
    EXPECT_THROW(list.at(3).asInt(), DataError);
    // Written with a fraction or exponent means a float, even when the value is whole.
    EXPECT_THROW(list.at(4).asInt(), DataError);
    EXPECT_THROW(list.at(5).asInt(), DataError);
    EXPECT_EQ(list.at(6).asInt(), 0);
}

TEST(JsonCursor, WalksMembersInFileOrderAndElementsByIndex) {
    const Scene scene;
    std::vector<std::string> keys;
    std::vector<std::string> paths;
    scene.objects().at(0).forEachMember([&](const std::string& key, const JsonCursor& value) {
        // Keys and paths are collected during the walk and compared afterwards, so the order is
        // checked as well as the content.
        keys.push_back(key);
        paths.push_back(value.path().str());
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "zeta", "active", "position"}));
    EXPECT_EQ(paths.back(), "objects[0].position");

    std::vector<std::string> types;
    scene.objects().at(1)["components"].forEachElement([&](std::size_t index, const JsonCursor& component) {
        // A cursor handed out by the walk must have the same path as one reached by index.
        EXPECT_EQ(component.path(), scene.objects().at(1)["components"].path().child(index));
        types.push_back(component["type"].asString());
    });
    EXPECT_EQ(types, (std::vector<std::string>{"Transform", "GameMng"}));
}

} // namespace
} // namespace platform::assets
