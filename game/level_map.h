// Reads a level drawn in the level editor (its JSON map format, .tmj) into the objects of a level
// file: the designer places bottles, stations, gates and hazards; what the layout rules fix (the
// stations' speed triggers, the gates' re-arm markers, the deposit road, the finish, the tower
// and its zones, every reference to the run controller) is made here.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::assets {
class JsonDocument;
}

namespace level_map {

// The map grid: one tile is one world unit; column 0 starts at x kLeftX, the map's bottom edge
// lies at z kBottomZ and the track runs up the map.
constexpr int kColumns = 44;
constexpr int kRows = 540;
constexpr float kLeftX = -16.0f;
constexpr float kBottomZ = -30.0f;

// The id of the level object a map named `name` makes ("Level06" -> "level06"); its other
// objects' ids start with it and '_'.
std::string levelId(const std::string& name);

// {"objects": [the level object]} for a map document; nullopt when the document is no map (a
// JSON object without "orientation" and "layers"). A fault of the map throws DataError at the
// object concerned, naming its id and name as the editor shows them and the rule broken.
std::optional<nlohmann::json> readLevelMap(const platform::assets::JsonDocument& map, const std::string& name);

} // namespace level_map
