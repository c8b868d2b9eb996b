// Saved progress that plays one shipped level by its map name, wherever the list of levels
// (assets/levels/LevelList.json) puts it: the level content is its place in the list, the level
// shown stays 1. For tests written against one level's layout.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/shipped_levels.h"

namespace test_support {

// The map's place in the shipped list, from 1; 0 (and a test failure) when it is not listed.
inline int shippedLevelPlace(const std::string& map) {
    const int place = app::shippedLevelPlace(map);
    if (place == 0) ADD_FAILURE() << map << " is not in the list of levels";
    return place;
}

// The stored settings' text that plays `map` as the level numbered `shown`.
inline std::string progressPlaying(const std::string& map, int shown = 1) {
    return app::progressPlaying(shippedLevelPlace(map), shown);
}

// Writes that progress into the data folder `data`.
inline void storeProgressPlaying(const std::filesystem::path& data, const std::string& map, int shown = 1) {
    std::ofstream(data / "settings.json") << progressPlaying(map, shown);
}

} // namespace test_support
