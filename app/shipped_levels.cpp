/*
 * Reads the map names from the project's list of levels, finds a map's place among them, and
 * writes the progress text that selects a level.
 */
#include "app/shipped_levels.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"

namespace app {

std::vector<std::string> shippedLevelMaps() {
    std::ifstream in(defaultAssetsDir() / "levels" / "LevelList.json");
    // With exceptions off, a missing or malformed file yields a discarded value, and the result is
    // an empty list.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> maps;
    if (list.is_discarded() || !list.is_object() || !list.contains("levels") || !list["levels"].is_array()) return maps;
    // An entry without a map still adds an empty string, so later places do not shift.
    for (const nlohmann::json& level : list["levels"])
        maps.push_back(level.is_object() && level.contains("map") && level["map"].is_string() ? level["map"].get<std::string>() : "");
    return maps;
}

int shippedLevelPlace(const std::string& map) {
    const std::vector<std::string> maps = shippedLevelMaps();
    // Places count from 1, the first of any duplicates wins, and 0 means not found.
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i] == map) return static_cast<int>(i) + 1;
    return 0;
}

std::string progressPlaying(int place, int shown) {
    return "{ \"CURRENT_LEVEL\": " + std::to_string(shown) + ", \"GAME_TYPE_0\": " + std::to_string(place) + " }\n";
}

} // namespace app
