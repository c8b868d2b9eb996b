/*
 * Turns the list of levels into scene objects: one include per level, in list order, then one
 * object whose LevelOrder component holds references to the level ids and the positions of the
 * repeating levels. Entries are checked as they are read, and the first fault ends the reading.
 */
#include "game/level_list_file.h"

#include <cctype>
#include <set>

#include "game/level_map.h"
#include "platform/assets/json_cursor.h"
#include "platform/assets/json_document.h"

namespace level_list {

using nlohmann::json;
using platform::assets::JsonCursor;

std::optional<json> readLevelList(const platform::assets::JsonDocument& list, const std::string&) {
    if (!list.root().is_object() || !list.root().contains("levels")) return std::nullopt;
    JsonCursor root(list);
    root.rejectUnknownKeys({"levels"});
    json objects = json::array();
    json levels = json::array();
    json repeats = json::array();
    std::set<std::string> seen;
    // Each entry adds exactly one id to levels, because repeats holds zero-based positions in that
    // array: with three entries and the last one repeating, it is [2].
    root["levels"].forEachElement([&](size_t i, const JsonCursor& e) {
        e.rejectUnknownKeys({"map", "id", "repeats"});
        const std::string map = e["map"].asString();
        bool named = !map.empty();
        // The cast matters: std::isalnum is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        for (char c : map)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) named = false;
        if (!named) e["map"].fail("a level is named by its map file in assets/levels, without \".tmj\" (letters, digits, '_', '-'), not \"" + map + "\"");
        if (!seen.insert(map).second) e["map"].fail("\"" + map + "\" is listed twice; a level plays once in the list (\"repeats\" plays it again)");
        objects.push_back({{"include", "@levels/" + map}});
        // A map's level object gets its id from the map's name; a level written as a JSON object
        // list keeps the id its file gives its level object, which the entry then names.
        const auto id = e.find("id");
        levels.push_back("#" + (id ? id->asString() : level_map::levelId(map)));
        if (auto r = e.find("repeats"); r && r->asBool()) repeats.push_back(i);
    });
    if (levels.empty()) root["levels"].fail("the list holds no level");
    objects.push_back({{"id", "levelOrder"},
                       {"name", "LevelOrder"},
                       {"components", {{{"type", "LevelOrder"}, {"fields", {{"levels", levels}, {"repeatLevels", repeats}}}}}}});
    return json{{"objects", objects}};
}

} // namespace level_list
