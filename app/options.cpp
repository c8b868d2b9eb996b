#include "app/options.h"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

namespace app {

ParseResult parseOptions(int argc, char** argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Scent Stack: a 3D runner. With no option the game starts from the start-up scene."};
    cli.add_flag("--headless", o.headless, "No window; a fixed frame time (see --fps)");
    cli.add_option("--scene", o.scene, "Start from this scene: a name of the scene list or a scene file");
    long frames = 0;
    double seconds = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    cli.add_option("--fps", o.fps, "Frames per second of the headless runner's fixed step")->check(CLI::Range(1, 1000));
    cli.add_option("--input", o.inputScript, "Scripted input: one event a line (frame, kind, arguments)");
    cli.add_option("--dump-state", o.dumpState, "At the end, write every object and field, the stored settings and the log as JSON");
    cli.add_option("--data-dir", o.dataDir, "Folder for stored settings, analytics and screenshots");
    cli.add_option("--assets", o.assetsDir, "Assets folder (default: the project's assets/)");
    cli.add_option("--seed", o.seed, "Seed of the game's randomness");
    std::string size;
    cli.add_option("--size", size, "Screen size WxH in pixels (default 540x960)");
    cli.add_flag("--autoplay", o.autoplay, "A driver plays through the pointer, as a person would");
    int levels = 0;
    auto* levelsOpt = cli.add_option("--levels", levels, "Play N levels in a row, then stop")->check(CLI::Range(1, 100000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        result.exitCode = cli.exit(e);
        return result;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "scentstack: %s\n", e.what());
        result.exitCode = 2;
        return result;
    }
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    if (levelsOpt->count()) o.levels = levels;
    if (!size.empty()) {
        std::smatch m;
        if (!std::regex_match(size, m, std::regex(R"((\d{1,5})x(\d{1,5}))")) || std::stoi(m[1]) < 1 || std::stoi(m[2]) < 1) {
            std::fprintf(stderr, "scentstack: --size: expected WxH in pixels, like 540x960, got \"%s\"\n", size.c_str());
            result.exitCode = 2;
            return result;
        }
        o.size = {std::stoi(m[1]), std::stoi(m[2])};
    }
    return result;
}

} // namespace app
