// Reads the list of levels (assets/levels/LevelList.json): the levels of the game scene in play
// order, one map a line, and which of them repeat once every level has played. A scene includes
// it like any object list ({"include": "@levels/LevelList"}) and gets each level's objects and a
// "LevelOrder" object (id "levelOrder") that the level manager and the run controller read.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::assets {
class JsonDocument;
}

namespace level_list {

// {"objects": [...]} for a list of levels; nullopt when the document is no such list (a JSON
// object without "levels"). Throws DataError at the entry at fault.
std::optional<nlohmann::json> readLevelList(const platform::assets::JsonDocument& list, const std::string& name);

} // namespace level_list
