// Saved progress that plays one shipped level by its map name, wherever the list of levels
// (assets/levels/LevelList.json) puts it: the level content is its place in the list, the level
// shown stays 1. For tests written against one level's layout.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"

namespace test_support {

// The map's place in the shipped list, from 1; 0 (and a test failure) when it is not listed.
inline int shippedLevelPlace(const std::string& map) {
    std::ifstream in(app::defaultAssetsDir() / "levels" / "LevelList.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_discarded() && list.contains("levels"))
        for (size_t i = 0; i < list["levels"].size(); ++i)
            if (list["levels"][i].value("map", "") == map) return static_cast<int>(i) + 1;
    ADD_FAILURE() << map << " is not in the list of levels";
    return 0;
}

// The stored settings' text that plays `map` as the level numbered `shown`.
inline std::string progressPlaying(const std::string& map, int shown = 1) {
    return "{ \"CURRENT_LEVEL\": " + std::to_string(shown) + ", \"GAME_TYPE_0\": " + std::to_string(shippedLevelPlace(map)) + " }\n";
}

// Writes that progress into the data folder `data`.
inline void storeProgressPlaying(const std::filesystem::path& data, const std::string& map, int shown = 1) {
    std::ofstream(data / "settings.json") << progressPlaying(map, shown);
}

} // namespace test_support
