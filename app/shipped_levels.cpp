#include "app/shipped_levels.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"

namespace app {

int shippedLevelPlace(const std::string& map) {
    std::ifstream in(defaultAssetsDir() / "levels" / "LevelList.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("levels") || !list["levels"].is_array()) return 0;
    const nlohmann::json& levels = list["levels"];
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].is_object() && levels[i].value("map", "") == map) return static_cast<int>(i) + 1;
    return 0;
}

std::string progressPlaying(int place, int shown) {
    return "{ \"CURRENT_LEVEL\": " + std::to_string(shown) + ", \"GAME_TYPE_0\": " + std::to_string(place) + " }\n";
}

} // namespace app
