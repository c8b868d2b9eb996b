/*
 * Turns argv into an Options value, or into a status to stop with. CLI11 does the splitting and
 * the help, while numbers and the screen size arrive as text and go through checks that word their
 * own faults. Those number checks write their result only when nothing is wrong, so a refused
 * number never reaches the options. parseOptions stops at the first fault and prints it on
 * standard error, and some later checks rely on values settled by earlier ones.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <regex>
#include <system_error>
#include <type_traits>

#include <CLI/CLI.hpp>

#include "platform/core/screen.h"

namespace app {

namespace {

// Each check returns the fault in words a person reads at a glance, or nothing.
using Fault = std::optional<std::string>;

// Reads the whole text as an N from min to max, both allowed. min, max and out must agree on N,
// which is why callers write 1L or 0UL for the wider types. out stays untouched on a fault, so it
// can be a field that already holds its default.
template <class N>
Fault wholeNumber(const std::string& option, const std::string& text, N min, N max, N& out) {
    const char* end = text.data() + text.size();
    const bool negative = !text.empty() && text[0] == '-';
    const std::string below = option + ": " + text + " is below " + std::to_string(min);
    const std::string above = option + ": " + text + " is too large (at most " + std::to_string(max) + ")";
    if constexpr (std::is_unsigned_v<N>) {
        // from_chars refuses a sign on unsigned types; a minus is a range fault, not a spelling one.
        if (negative && text.size() > 1 && text.find_first_not_of("0123456789", 1) == std::string::npos) return below;
    }
    N value{};
    // from_chars takes no plus sign; "+5" is still plainly five.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    auto [at, ec] = std::from_chars(begin, end, value);
    // Trailing characters leave `at` short of the end; empty text is caught by the error code
    // alone, because there `at` equals the end. A number too big for N gets past this test, since
    // from_chars still consumes all its digits. strtod then picks the wording: "2.5" and "1e3" are
    // numbers but not whole ones, "12abc" is no number.
    if (at != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        char* numberEnd = nullptr;
        const bool aNumber = !text.empty() && (std::strtod(text.c_str(), &numberEnd), numberEnd == text.c_str() + text.size());
        return option + ": \"" + text + (aNumber ? "\" is not a whole number" : "\" is not a number");
    }
    // On overflow from_chars leaves value at 0, so this has to come before the comparisons: --fps
    // 99999999999 would otherwise be reported as below 1.
    if (ec == std::errc::result_out_of_range) return negative ? below : above;
    if (value < min) return below;
    if (value > max) return above;
    out = value;
    return std::nullopt;
}

Fault positiveSeconds(const std::string& option, const std::string& text, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts the word "nan", which is refused here as if it were plain text.
    if (text.empty() || end != text.c_str() + text.size() || std::isnan(value))
        return option + ": \"" + text + "\" is not a number of seconds";
    // A value such as 1e999 overflows to infinity in strtod, so it ends up here along with the
    // word "inf".
    if (std::isinf(value)) return option + ": " + text + " is too large";
    if (!(value > 0)) return option + ": " + text + " is not above 0";
    out = value;
    return std::nullopt;
}

// The dump is written after the run; a folder that cannot take it is refused before the run.
Fault dumpTarget(const std::string& option, const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path(file);
    // Given an error code, these queries return false instead of throwing, so a folder that cannot
    // be looked up is reported as one that does not exist.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return option + ": \"" + file + "\" is a folder; give a file name";
    // A bare name such as state.json has an empty parent path and stands for the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::exists(folder, ec)) return option + ": the folder \"" + folder.string() + "\" does not exist";
    if (!fs::is_directory(folder, ec)) return option + ": \"" + folder.string() + "\" is not a folder";
    return std::nullopt;
}

} // namespace

ParseResult parseOptions(int argc, char** argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Scent Stack: a 3D runner. With no option the game starts from the start-up scene."};
    cli.add_flag("--headless", o.headless, "No window; a fixed frame time (see --fps)");
    cli.add_option("--scene", o.scene, "Start from this scene: a name of the scene list or a scene file");
    // Numbers are read as text and checked here, so that each fault reads plainly.
    std::string frames, seconds, fps, seed;
    // The returned handles are kept for their count(), which tells an option that was given from
    // one left out. The text alone could not: --frames "" is refused as not a number, not ignored.
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames (a whole number from 1)");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time (above 0; default 10 when no other bound is given)");
    auto* fpsOpt = cli.add_option("--fps", fps, "Frames per second of the headless runner's fixed step (1 to 1000, default 60)");
    cli.add_option("--input", o.inputScript, "Scripted input: one event a line (frame, kind, arguments)");
    auto* dumpOpt = cli.add_option("--dump-state", o.dumpState, "At the end, write every object and field, the stored settings and the log as JSON");
    auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "Window runner: write one PNG of the window after --frames N (default 60) and quit");
    cli.add_option("--data-dir", o.dataDir, "Folder for stored settings, analytics and screenshots");
    cli.add_option("--assets", o.assetsDir, "Assets folder (default: the project's assets/)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's randomness (a whole number from 0)");
    std::string size;
    const std::string defaultSize =
        std::to_string(platform::core::kDefaultScreenSize.x) + "x" + std::to_string(platform::core::kDefaultScreenSize.y);
    cli.add_option("--size", size, "Screen size WxH in pixels (default " + defaultSize + ")");
    cli.add_flag("--autoplay", o.autoplay, "A driver plays through the pointer, as a person would");
    cli.add_flag("--fixed-step", o.fixedStep, "Window runner: every frame advances the game by 1/--fps, whatever the real pace");
    std::string levels;
    auto* levelsOpt = cli.add_option("--levels", levels, "Play N levels in a row, then stop (1 to 100000)");
    std::string inspect;
    // Zero or one value: a bare --inspect is accepted and leaves the text empty.
    auto* inspectOpt = cli.add_option("--inspect", inspect, "Open the live inspector (F1) at start, on the object at PATH if given")
                           ->type_name("[PATH]")
                           ->expected(0, 1);
    cli.add_option("--check-level", o.checkLevels, "Check these level files (.tmj or .json): layout rules, then headless plays")
        ->type_name("FILE...");
    cli.add_flag("--check-levels", o.checkAllLevels, "Check every level of the list of levels (assets/levels/LevelList.json)");
    cli.add_flag("--check-detail", o.checkDetail, "The level check prints a line per play: result, bottles, and each loss with where");
    std::string jobs;
    auto* jobsOpt = cli.add_option("--jobs", jobs, "The level check's plays run side by side in N processes (1 to 64, default 1)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so its handler has to stand first. exit() prints the
        // help and returns 0, which already means stop, since only a negative exitCode lets the
        // run go on.
        result.exitCode = cli.exit(e);
        return result;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "scentstack: %s\n", e.what());
        result.exitCode = 2;
        return result;
    }
    // Returns a copy of the result with status 2 set, so each check below can report and leave in
    // one statement.
    auto refuse = [&](const std::string& fault) {
        std::fprintf(stderr, "scentstack: %s\n", fault.c_str());
        result.exitCode = 2;
        return result;
    };
    if (framesOpt->count()) {
        long n = 0;
        if (auto fault = wholeNumber("--frames", frames, 1L, std::numeric_limits<long>::max(), n)) return refuse(*fault);
        o.frames = n;
    }
    if (secondsOpt->count()) {
        double v = 0;
        if (auto fault = positiveSeconds("--seconds", seconds, v)) return refuse(*fault);
        o.seconds = v;
    }
    // The rate must be settled before the bound below, which multiplies it by the seconds:
    // --seconds 1e18 at 60 frames per second comes to 6e19 frames, more than a 64-bit long can
    // hold.
    if (fpsOpt->count())
        if (auto fault = wholeNumber("--fps", fps, 1, 1000, o.fps)) return refuse(*fault);
    // A bound past what the frame counter holds would never be reached.
    if (o.seconds && *o.seconds * o.fps >= static_cast<double>(std::numeric_limits<long>::max()))
        return refuse("--seconds: " + seconds + " is too large");
    if (seedOpt->count())
        if (auto fault = wholeNumber("--seed", seed, 0UL, std::numeric_limits<unsigned long>::max(), o.seed))
            return refuse(*fault);
    if (dumpOpt->count())
        if (auto fault = dumpTarget("--dump-state", o.dumpState)) return refuse(*fault);
    if (shotOpt->count()) {
        if (o.headless) return refuse("--screenshot draws the window; leave out --headless");
        if (auto fault = dumpTarget("--screenshot", o.screenshot)) return refuse(*fault);
    }
    if (levelsOpt->count()) {
        int n = 0;
        if (auto fault = wholeNumber("--levels", levels, 1, 100000, n)) return refuse(*fault);
        o.levels = n;
    }
    if (jobsOpt->count())
        if (auto fault = wholeNumber("--jobs", jobs, 1, 64, o.jobs)) return refuse(*fault);
    // Setting o.inspect even to an empty string matters: the optional then holds a value, which
    // asks for the inspector without naming an object.
    if (inspectOpt->count()) {
        if (o.headless) return refuse("--inspect shows the inspector in the window; leave out --headless");
        o.inspect = inspect;
    }
    // Tested by its text and not by count(), so --size "" keeps the default size.
    if (!size.empty()) {
        std::smatch m;
        // The pattern must match the whole text before stoi runs, and five digits at most keep
        // stoi from overflowing. Each side can thus be 1 to 99999; "0x720" fits the pattern but
        // fails the test against 1.
        if (!std::regex_match(size, m, std::regex(R"((\d{1,5})x(\d{1,5}))")) || std::stoi(m[1]) < 1 || std::stoi(m[2]) < 1)
            return refuse("--size: expected WxH in pixels, like " + defaultSize + ", got \"" + size + "\"");
        o.size = {std::stoi(m[1]), std::stoi(m[2])};
    }
    return result;
}

} // namespace app
