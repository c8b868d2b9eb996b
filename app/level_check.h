// The level check (--check-level FILE..., --check-levels): loads each level in the game scene,
// holds it to the layout rules, then plays it headless at 60 and 300 frames per second with the
// autoplay driver (seeds 1 to 10) and with fingers held still at each lane position, and says per
// level whether it is fit to ship. See docs/levels.md, "The level check".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::assets {
class FileAssetSource;
}

namespace app {

struct LevelCheckOptions {
    std::vector<std::string> files;  // level files (.tmj maps or .json object lists)
    bool wholeList = false;          // every level of the assets' list of levels
    std::filesystem::path assetsDir; // empty: the project's
    int jobs = 1;                    // plays run side by side in this many processes
    bool detail = false;             // a line per play under each level's line: what it lost, and where
};

// One line per level on standard output; returns 0 when every level passes, 1 when one fails a
// rule or a play, 2 when a level cannot be loaded (its message on standard error).
int runLevelCheck(const LevelCheckOptions& options);

// The outcome of one headless play.
struct PlayOutcome {
    bool won = false;
    int bottles = 0;     // perfume_count at the end
    int multiplier = 0;  // endGameMultiplier
    double seconds = 0;  // until the level ended
    std::string result;  // "won", "failed", "timeout", or the fault
    int most = 0;        // the most bottles carried at once
    std::string losses;  // each loss of carried bottles: "N at z Z (of C, x X)", by obstacles and thieves
};

// What the figures of one level say: the reasons it fails, none when it passes. `position` is
// its 1-based place in the list (from 3 on, steering must matter); fingers[i] is lane x −3 + i.
struct LevelFigures {
    int position = 0;
    std::vector<PlayOutcome> driver60, driver300;  // seeds 1..10
    std::vector<PlayOutcome> fingers60, fingers300; // lanes −3..13
};
std::vector<std::string> judgeLevel(const LevelFigures& figures);

// The assets folder as it stands, but with its list of levels holding only the level in `file`:
// the game scene then plays that level at saved level 1. Throws LoadError for a missing file or a
// level file without a level object.
std::shared_ptr<platform::assets::FileAssetSource> singleLevelSource(const std::filesystem::path& assets,
                                                                      const std::filesystem::path& file);

} // namespace app
