// The shipped list of levels (assets/levels/LevelList.json) by map name: where a map plays in it
// and the stored progress that plays it. For the benchmarks and tests written against one level's
// layout, which must play that level wherever the list puts it.
#pragma once

#include <string>
#include <vector>

namespace app {

// The maps of the shipped list in play order; empty when the list cannot be read.
std::vector<std::string> shippedLevelMaps();
// The map's place in the shipped list, from 1; 0 when it is not listed or the list cannot be read.
int shippedLevelPlace(const std::string& map);
// The stored settings' text that plays the level at `place` of the list as the level numbered `shown`.
std::string progressPlaying(int place, int shown = 1);

} // namespace app
