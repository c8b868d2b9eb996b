// The command-line options of the game and how they are read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/screen.h"

namespace app {

struct Options {
    bool headless = false;
    std::string scene;             // empty: the start-up scene (index 0 of the scene list)
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> seconds; // stop after this much game time
    int fps = 60;
    std::string inputScript;
    std::string dumpState;
    std::string screenshot;        // window runner: write one PNG after --frames (default 60) and quit
    std::string dataDir;
    std::string assetsDir;
    unsigned long seed = 1;
    glm::ivec2 size = platform::core::kDefaultScreenSize;
    bool autoplay = false;         // the autoplay driver plays through the pointer
    bool fixedStep = false;        // window runner: game time advances 1/fps a frame (always so headless)
    std::optional<int> levels;     // play this many levels, then stop (lifts the default run time)
    std::optional<std::string> inspect; // open the live inspector at start, on this object's path when not empty
    std::vector<std::string> checkLevels; // the level check: these level files (see app/level_check.h)
    bool checkAllLevels = false;          // the level check: every level of the list of levels
    int jobs = 1;                         // the level check: plays side by side
    bool checkDetail = false;             // the level check: a line per play
};

struct ParseResult {
    Options options;
    int exitCode = -1;   // >= 0: stop now with this status (help printed, or a bad argument)
};

// Reads argv; prints help or the fault itself.
ParseResult parseOptions(int argc, char** argv);

} // namespace app
