/*
 * Checks game levels by building each into the real game scene, testing its layout rules, then
 * playing it headless many times with different drivers, seeds and frame rates. A level is first
 * described from its file, and an asset source then puts it in the game as the sole entry of the
 * list of levels. If the layout holds, a batch of plays runs in forked processes, and each sends
 * one line of figures back through a pipe. The figures are sorted by rate and kind of play, judged
 * against fixed limits and printed as a table row. The order in which the plays are listed is
 * shared by the code that makes them, sorts them and judges them, so it must change in all three
 * together.
 */
#include "app/level_check.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "game/level_rules.h"
#include "app/level_run.h"
#include "app/scripted_input.h"
#include "game/game_manager.h"
#include "game/level_map.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/assets/document_locator.h"
#include "platform/assets/file_asset_source.h"
#include "platform/assets/json_cursor.h"
#include "platform/assets/json_document.h"
#include "platform/assets/object_list_reader.h"
#include "platform/core/load_error.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics_world.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kSeeds = 10;
// The sorting in runLevelCheck and the pairs in judgeLevel are written for exactly these two
// rates, 60 first. Another rate here needs changes in both.
constexpr int kRates[] = {60, 300};
// Both ends are played, so -3 to 13 makes 17 lanes; the "/17" in the printed table is a literal
// that has to follow a change here.
constexpr int kLaneFrom = -3, kLaneTo = 13;
constexpr int kMiddleLane = 5;  // where the player starts
constexpr int kStrictFrom = 3;  // from this place in the list on, steering must matter
constexpr int kMinDriverWins = 9;
// How long a level lasts as the driver plays it (its mean at each rate), in seconds.
constexpr double kShortestLevel = 18.0, kLongestLevel = 30.0;
// Turned into a frame number for each rate: frame 18 at 60 fps, frame 90 at 300 fps. The player is
// moved to its lane after frame 1, so the press comes later at both rates.
constexpr double kFingerPressSeconds = 0.3;
constexpr float kScreenW = 540, kScreenH = 960;

// One level to check.
struct CheckedLevel {
    fs::path file;
    std::string name;    // the include name: the file's stem
    std::string rootId;  // the id of its level object
    int position = 0;    // 1-based place in the list; 0 when it is not listed
};

// The game scene as the assets hold it, with the list of levels swapped for the one level checked.
class CheckedLevelSource : public platform::assets::FileAssetSource {
public:
    CheckedLevelSource(fs::path root, const CheckedLevel& level) : FileAssetSource(std::move(root)), m_level(level) {}

    // Three cases: the checked level's name reads the given file, wherever it lies; "LevelList"
    // gets a list made up here; any other name falls through to the asset folder. The first test
    // comes before the base class, so the given file wins over one of the same name in the assets.
    platform::core::ObjectListDesc loadObjectList(const std::string& name) override {
        if (name == m_level.name) return loadObjectListFile(m_level.file, name);
        if (name != "LevelList") return FileAssetSource::loadObjectList(name);
        // The order names a single level by the id of its level object: a root id of "harbour"
        // becomes the reference "#harbour". This is why describeLevel has to find the id before a
        // source can be made. The repeat list is an explicit empty array.
        const json order = {{"id", "levelOrder"},
                            {"name", "LevelOrder"},
                            {"components",
                             {{{"type", "LevelOrder"}, {"fields", {{"levels", {"#" + m_level.rootId}}, {"repeatLevels", json::array()}}}}}}};
        const json list = {{"objects", {{{"include", "@levels/" + m_level.name}}, order}}};
        // The list goes through the same parser and reader as a file would. The second argument is
        // the name given to the document, and it carries the path of the checked file.
        auto doc = std::make_shared<const platform::assets::JsonDocument>(
            platform::assets::JsonDocument::parse(list.dump(), "the level check's list of " + m_level.file.string()));
        platform::core::ObjectListDesc d = platform::assets::readObjectList(platform::assets::JsonCursor(*doc), name);
        d.source = std::make_shared<platform::assets::DocumentLocator>(doc);
        return d;
    }

private:
    // A copy, not a reference: singleLevelSource passes a temporary description, which is gone by
    // the time the source is used.
    CheckedLevel m_level;
};

fs::path assetsOf(const LevelCheckOptions& o) { return o.assetsDir.empty() ? defaultAssetsDir() : o.assetsDir; }

// The maps of the assets' list of levels, in play order.
std::vector<std::string> listedLevels(const fs::path& assets) {
    // Reads the project's own list directly from its file, not through CheckedLevelSource, which
    // would answer with the one checked level.
    const auto doc = platform::assets::JsonDocument::load(assets / "levels" / "LevelList.json");
    std::vector<std::string> names;
    platform::assets::JsonCursor(doc)["levels"].forEachElement(
        [&](size_t, const platform::assets::JsonCursor& e) { names.push_back(e["map"].asString()); });
    return names;
}

// Gathers what the source and the judge need to know of a level file. Throws LoadError when the
// file does not exist. An empty `listed` leaves the position at 0, meaning unlisted.
CheckedLevel describeLevel(const fs::path& file, const std::vector<std::string>& listed) {
    CheckedLevel l;
    l.file = file;
    l.name = file.stem().string();
    if (!fs::exists(file)) throw platform::core::LoadError(file.string() + ": no such level file");
    // A .tmj map has its id derived from the file's stem; any other extension is read as JSON, and
    // the id is taken from its first object.
    if (file.extension() == ".tmj") {
        l.rootId = level_map::levelId(l.name);
    } else {
        const auto doc = platform::assets::JsonDocument::load(file);
        // A root that is no object gives a null value here, which the array test below then
        // rejects. The const reference keeps the temporary alive to the end of the block.
        const json& objects = doc.root().is_object() ? doc.root().value("objects", json()) : json();
        // The order of the tests matters: objects[0] may be looked at only once the value is known
        // to be an array with something in it.
        if (!objects.is_array() || objects.empty() || !objects[0].is_object() || !objects[0].contains("id") || !objects[0]["id"].is_string())
            doc.fail(platform::assets::JsonPath().child("objects"),
                     "a level file's first object is its level object, with an id the list of levels names");
        l.rootId = objects[0]["id"].get<std::string>();
    }
    // The third name in the list gives position 3. There is no early exit, so a name listed twice
    // gets its last place.
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] == l.name) l.position = static_cast<int>(i) + 1;
    return l;
}

// A fresh data folder holding only the saved level.
struct DataFolder {
    fs::path path;
    explicit DataFolder(int level) {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string, and the same string then holds the real path.
        std::string tmpl = (fs::temp_directory_path() / "scentstack-check-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw platform::core::LoadError("cannot make a data folder for the level check");
        path = tmpl;
        // An unlisted level has position 0 and is saved as level 1, since the saved level is kept
        // at 1 or more.
        std::ofstream(path / "settings.json") << json{{"CURRENT_LEVEL", std::max(level, 1)}, {"GAME_TYPE_0", 1}}.dump() << "\n";
    }
    ~DataFolder() {
        // The error code overload keeps a failed removal from throwing out of a destructor; a
        // folder that cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Makes the engine on the checked level but loads no scene: the caller adds its input stage or
// sets the log first, then loads "Runner". The screen size set here is the space in which the held
// finger's coordinates are given.
std::unique_ptr<platform::core::Engine> gameScene(const fs::path& assets, const CheckedLevel& level, const fs::path& data,
                                                  unsigned long seed) {
    auto engine = makeEngine({assets, data, seed}, std::make_shared<CheckedLevelSource>(assets, level));
    engine->service<platform::input::InputService>().state().setScreenSize(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    return engine;
}

// The player and the first bottle stand at lane x: a finger held there never steers.
void placeAtLane(platform::core::Engine& engine, float x) {
    for (auto* c : engine.scene().components()) {
        auto* gm = dynamic_cast<GameManager*>(c);
        if (!gm || c->destroyRequested()) continue;
        auto* physics = engine.findService<platform::physics::PhysicsWorld>();
        // Either reference may be empty, so each is tested on its own before it is moved.
        for (platform::core::SceneObject* o : {gm->Player.get(), gm->first_perfume.get()}) {
            if (!o) continue;
            glm::vec3 p = o->transform().position();
            // Shifts by the distance from the middle lane instead of setting x outright, so each
            // object keeps its own offset: lane 13 moves both by +8, lane -3 by -8, and lane 5
            // leaves them where they are.
            p.x += x - kMiddleLane;
            o->transform().setPosition(p);
            // The physics world is told of the jump as well as the transform, so that the two
            // agree on where the object is.
            if (physics) physics->teleport(*o);
        }
        return;
    }
}

// What a play lost on the way: each time the stack loses bottles to an obstacle or a thief (the
// bottles scattered off with it included), how many, where the player was and how many it carried.
struct LossWatch {
    int most = 0;
    std::string text;
    // The part of the player's running loss total already reported. A total going from 2 to 5 is
    // written as a loss of 3.
    int lostSeen = 0;
    // The stack as it was after the previous frame. When a loss shows up, the lost bottles may
    // already have left the current stack, so the thief's mark is looked for here.
    std::vector<platform::core::Ref<platform::core::SceneObject>> carried;

    platform::core::Ref<GameManager> gm;

    // Call once after each frame, in order, as a loss is found by comparing with the frame before.
    // Does nothing until there is a game manager with a player that has a PlayerScript.
    void afterFrame(platform::core::Engine& engine) {
        // The manager is searched for again whenever the reference is empty, and one that is about
        // to be destroyed is passed over.
        if (!gm) {
            for (auto* c : engine.scene().components())
                if (auto* g = dynamic_cast<GameManager*>(c); g && !c->destroyRequested()) gm = platform::core::Ref<GameManager>(g);
        }
        const platform::core::SceneObject* player = gm ? gm->Player.get() : nullptr;
        const auto* stack = player ? player->get<PlayerScript>() : nullptr;
        if (!stack) return;
        most = std::max(most, static_cast<int>(stack->stack_list.size()));
        if (stack->lost_total > lostSeen) {
            bool stolen = false;
            // One stolen bottle labels the whole loss as stolen. Entries whose object is gone are
            // skipped.
            for (const auto& b : carried)
                if (const auto* p = b ? b->get<PerfumeScript>() : nullptr; p && p->is_stolen) stolen = true;
            const glm::vec3 at = player->transform().position();
            char buf[96];
            // A loss reads like "3 hit at z 42 (of 12, x 1.5)", where 12 is the number carried
            // before the loss. Later losses are joined on with "; ".
            std::snprintf(buf, sizeof buf, "%s%d %s at z %.0f (of %zu, x %.1f)", text.empty() ? "" : "; ", stack->lost_total - lostSeen,
                          stolen ? "stolen" : "hit", at.z, carried.size(), at.x);
            text += buf;
            lostSeen = stack->lost_total;
        }
        // Must come last: storing the new stack earlier would wipe out the one that the loss is
        // compared with.
        carried = stack->stack_list;
    }
};

struct PlaySpec {
    int fps = 60;
    bool driver = true;
    unsigned long seed = 1;
    int lane = kMiddleLane;
};

// Plays the level once from start to end and reports the figures of its last result. Runs in a
// forked child, but relies on nothing from that.
PlayOutcome playOnce(const fs::path& assets, const CheckedLevel& level, const PlaySpec& spec) {
    // Declared before the engine so that it is destroyed after it: the folder outlives the engine
    // that uses it.
    DataFolder data(level.position);
    auto engine = gameScene(assets, level, data.path, spec.seed);
    auto& input = engine->service<platform::input::InputService>();
    auto* ui = engine->findService<platform::ui::UiSystem>();
    AutoplayDriver autoplay(input, ui, spec.seed);
    const int pressFrame = static_cast<int>(std::lround(kFingerPressSeconds * spec.fps));
    // Becomes a script of one line, such as "18 down 270.000000 336.000000" at 60 fps. There is no
    // release, so the finger stays down for the rest of the play.
    ScriptedInput held(input, ui,
                       platform::input::InputScript::parse(std::to_string(pressFrame) + " down " + std::to_string(kScreenW / 2) +
                                                               " " + std::to_string(kScreenH * 0.35f) + "\n",
                                                           "the held finger"));
    // Both drivers are built, but just one is installed, since both would steer the same pointer.
    if (spec.driver) engine->addStageRunner(platform::core::FrameStage::Input, autoplay);
    else engine->addStageRunner(platform::core::FrameStage::Input, held);
    engine->loadScene("Runner");
    LevelRun run(1);
    long frame = 0;
    LossWatch losses;
    while (!engine->quitRequested()) {
        engine->runFixedFrame(static_cast<double>(spec.fps));
        // Moves the player once, after the first frame of the scene and before the finger goes
        // down. Plays by the driver keep the level's own start.
        if (++frame == 1 && !spec.driver) placeAtLane(*engine, static_cast<float>(spec.lane));
        losses.afterFrame(*engine);
        if (!run.afterFrame(*engine)) break;
    }
    PlayOutcome out;
    out.most = losses.most;
    out.losses = losses.text;
    if (run.results().empty()) {
        out.result = "no level played";
        return out;
    }
    const LevelResult& r = run.results().back();
    out.result = r.result;
    out.won = r.result == "won";
    out.bottles = r.perfume_count;
    out.multiplier = r.endGameMultiplier;
    out.seconds = r.seconds;
    return out;
}

// Runs every play, `jobs` at a time, each in a process of its own (one that crashes or hangs
// fails only its own play; the game's log of each goes nowhere).
std::vector<PlayOutcome> playAll(const fs::path& assets, const CheckedLevel& level, const std::vector<PlaySpec>& specs, int jobs) {
    // Sized up front so that each play's figures land at the index of its spec, which the caller
    // relies on to tell the plays apart.
    std::vector<PlayOutcome> outcomes(specs.size());
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> running;
    size_t next = 0;
    // Collects one child: reads its pipe to the end, closes it, then waits for the process.
    // Reading comes first because a child blocked on a full pipe would never exit, and waiting for
    // it would then never return.
    auto reap = [&](Child c) {
        std::string text;
        char buf[256];
        ssize_t n;
        while ((n = read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        PlayOutcome& o = outcomes[c.index];
        std::istringstream in(text);
        int won = 0;
        // The fields must be read in the order in which the child writes them. A child that died
        // before writing leaves an empty text, so the read fails and the play counts as crashed.
        if (!(in >> won >> o.bottles >> o.multiplier >> o.seconds >> o.result >> o.most)) {
            o = PlayOutcome{};
            o.result = "crashed";
        }
        o.won = won != 0;
        // The losses contain spaces, so they are sent last and read as the rest of the line.
        std::getline(in >> std::ws, o.losses);
    };
    // Fills the free places, then collects one child, until no spec is waiting and no child is
    // running.
    while (next < specs.size() || !running.empty()) {
        // A job count of zero or less still runs one play at a time; otherwise the loop would find
        // nothing to start or collect.
        while (next < specs.size() && static_cast<int>(running.size()) < std::max(jobs, 1)) {
            int fds[2];
            if (pipe(fds) != 0) throw platform::core::LoadError("the level check cannot start a play (pipe)");
            // A fork copies unwritten output buffers, so text still waiting here could be printed
            // a second time by the child.
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid < 0) throw platform::core::LoadError("the level check cannot start a play (fork)");
            if (pid == 0) {
                close(fds[0]);
                // Just standard error is silenced. The result goes through the pipe, so it is not
                // affected.
                const int null = open("/dev/null", O_WRONLY);
                if (null >= 0) dup2(null, STDERR_FILENO);
                std::string line;
                try {
                    const PlayOutcome o = playOnce(assets, level, specs[next]);
                    // Keep in step with the read in `reap`. An empty result is sent as "none",
                    // because a missing word would shift the fields after it.
                    line = std::to_string(o.won ? 1 : 0) + " " + std::to_string(o.bottles) + " " + std::to_string(o.multiplier) + " " +
                           std::to_string(o.seconds) + " " + (o.result.empty() ? "none" : o.result) + " " + std::to_string(o.most) + " " +
                           o.losses + "\n";
                } catch (const std::exception&) {
                    // An exception in the play still sends a full line, so it shows as "fault" and
                    // is told apart from a crash.
                    line = "0 0 0 0 fault 0\n";
                }
                ssize_t ignored = write(fds[1], line.data(), line.size());
                (void)ignored;
                // Leaves without running the parent's exit handlers or flushing the buffers copied
                // from it. The play's own objects, its data folder among them, are already gone,
                // since playOnce has returned or thrown.
                _exit(0);
            }
            // The parent's write end must be closed, or the read in `reap` would never see the end
            // of the data. Closing it before the next fork also keeps later children from
            // inheriting it.
            close(fds[1]);
            running.push_back({pid, fds[0], next++});
        }
        // Oldest first: a play's figures do not depend on the order they are read in.
        Child c = running.front();
        running.erase(running.begin());
        reap(c);
    }
    return outcomes;
}

// Averages whichever whole-number field the caller names, over wins and losses alike. No plays
// gives 0 instead of a division by zero.
double mean(const std::vector<PlayOutcome>& v, int PlayOutcome::*field) {
    if (v.empty()) return 0;
    double s = 0;
    for (const auto& o : v) s += o.*field;
    return s / static_cast<double>(v.size());
}

int wins(const std::vector<PlayOutcome>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](const PlayOutcome& o) { return o.won; }));
}

int bestBottles(const std::vector<PlayOutcome>& v) {
    int best = 0;
    for (const auto& o : v) best = std::max(best, o.bottles);
    return best;
}

std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

} // namespace

// For running one level outside the check, with an empty list, so its position is 0. Throws when
// the file is missing or has no usable level id.
std::shared_ptr<platform::assets::FileAssetSource> singleLevelSource(const fs::path& assets, const fs::path& file) {
    return std::make_shared<CheckedLevelSource>(assets, describeLevel(file, {}));
}

// Turns the figures into reasons to fail; an empty answer means the level passes. Wins and length
// are judged for all levels, the held finger just for some, and reasons from one rule do not stop
// the next.
std::vector<std::string> judgeLevel(const LevelFigures& f) {
    std::vector<std::string> reasons;
    const struct {
        int fps;
        const std::vector<PlayOutcome>& driver;
        const std::vector<PlayOutcome>& fingers;
    } rates[] = {{60, f.driver60, f.fingers60}, {300, f.driver300, f.fingers300}};
    for (const auto& r : rates) {
        const int w = wins(r.driver);
        // Applies to an empty set of plays too: it has no wins and so fails.
        if (w < kMinDriverWins)
            reasons.push_back("the driver wins " + std::to_string(w) + " of " + std::to_string(r.driver.size()) + " at " +
                              std::to_string(r.fps) + " fps (at least " + std::to_string(kMinDriverWins) + " needed)");
    }
    for (const auto& r : rates) {
        if (r.driver.empty()) continue;
        double seconds = 0;
        // The mean takes in the plays that were lost, not just the wins. The limits themselves
        // pass: a mean of exactly 18 or 30 seconds is accepted.
        for (const auto& o : r.driver) seconds += o.seconds / static_cast<double>(r.driver.size());
        if (seconds < kShortestLevel || seconds > kLongestLevel)
            reasons.push_back("the level lasts " + fixed1(seconds) + " s at " + std::to_string(r.fps) + " fps (the driver's mean; " +
                              std::to_string(static_cast<int>(kShortestLevel)) + " to " + std::to_string(static_cast<int>(kLongestLevel)) + " s wanted)");
    }
    // Places 1 and 2 in the list are let off the steering rules below. An unlisted level has
    // position 0 and is held to them.
    if (f.position != 0 && f.position < kStrictFrom) return reasons;
    for (const auto& r : rates) {
        // The finger plays are stored by lane from kLaneFrom up, so the middle lane is at index 5
        // - (-3) = 8. The size test below covers a set with fewer plays.
        const size_t middle = static_cast<size_t>(kMiddleLane - kLaneFrom);
        if (middle < r.fingers.size() && r.fingers[middle].won)
            reasons.push_back("a finger held at the middle (x " + std::to_string(kMiddleLane) + ") wins at " + std::to_string(r.fps) + " fps");
        const double driverMean = mean(r.driver, &PlayOutcome::bottles);
        const int best = bestBottles(r.fingers);
        // With a driver's mean of 21.0 bottles the limit is 10.5: a lane that brings 10 passes and
        // one that brings 11 fails. The best lane counts whether or not its play was won.
        if (best > driverMean / 2.0)
            reasons.push_back("a fixed lane delivers " + std::to_string(best) + " bottles at " + std::to_string(r.fps) +
                              " fps, more than half the driver's mean of " + fixed1(driverMean));
    }
    return reasons;
}

// Returns 0 when all levels pass, 1 when one breaks a rule, and 2 when something could not be
// loaded or started. A level that fails to load does not stop the others, but a wrong file in the
// options ends the check before the table begins.
int runLevelCheck(const LevelCheckOptions& options) {
    const fs::path assets = assetsOf(options);
    std::vector<CheckedLevel> levels;
    int status = 0;
    try {
        const std::vector<std::string> listed = listedLevels(assets);
        if (options.wholeList) {
            for (const auto& name : listed) {
                fs::path file = assets / "levels" / (name + ".json");
                // A listed map may be kept in either format; the .json file wins when both exist.
                if (!fs::exists(file)) file.replace_extension(".tmj");
                levels.push_back(describeLevel(file, listed));
            }
        }
        // Named files come after the whole list, so a level given both ways is checked twice.
        for (const auto& f : options.files) levels.push_back(describeLevel(f, listed));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scentstack: --check-level: %s\n", e.what());
        return 2;
    }
    // The name column as wide as the longest name, so that the table stays in line.
    int nameWidth = 12;
    for (const CheckedLevel& level : levels) nameWidth = std::max(nameWidth, static_cast<int>(level.name.size()));
    // A warning the game logs while a level is loaded is shown once in the whole check: the
    // same scene gives the same warnings for every level, and twenty copies would bury the table.
    std::set<std::string> warningsShown;
    std::printf("%-*s %4s %6s %6s %8s %5s %8s %8s %5s %7s  %s\n", nameWidth, "level", "pos", "won60", "won300", "bottles", "mult", "lanes60",
                "lanes300", "best", "seconds", "verdict");
    for (const CheckedLevel& level : levels) {
        const std::string label = level.name;
        // The layout rules first, on the level as the game builds it.
        std::vector<std::string> broken;
        try {
            DataFolder data(level.position);
            auto engine = gameScene(assets, level, data.path, 1);
            // Echo is turned off so that the log's lines can be filtered and printed below, after
            // the engine has quit.
            engine->log().setEcho(false);
            engine->loadScene("Runner");
            engine->runFixedFrame(60.0);
            broken = checkLevelLayout(*engine);
            engine->quit();
            for (const auto& line : engine->log().lines())
                if (line.level == platform::core::LogLevel::Warning && warningsShown.insert(line.text).second)
                    std::fprintf(stderr, "[warning] %s\n", line.text.c_str());
        } catch (const std::exception& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "scentstack: level %s: %s\n", label.c_str(), e.what());
            std::printf("%-*s %4d  cannot be loaded\n", nameWidth, label.c_str(), level.position);
            status = 2;
            continue;
        }
        if (!broken.empty()) {
            std::printf("%-*s %4d  FAIL: %s\n", nameWidth, label.c_str(), level.position, broken.front().c_str());
            for (size_t i = 1; i < broken.size(); ++i) std::printf("%-*s %4s  FAIL: %s\n", nameWidth, "", "", broken[i].c_str());
            std::fflush(stdout);
            // The larger status is kept, so a 2 from an earlier level is not lowered to 1. The
            // plays are skipped, as the layout alone already fails the level.
            status = std::max(status, 1);
            continue;
        }
        std::vector<PlaySpec> specs;
        // Each rate adds its 10 seeds first and then its 17 lanes, 54 plays in all. The sorting
        // below depends on this order.
        for (int fps : kRates) {
            for (int s = 1; s <= kSeeds; ++s) specs.push_back({fps, true, static_cast<unsigned long>(s), kMiddleLane});
            for (int x = kLaneFrom; x <= kLaneTo; ++x) specs.push_back({fps, false, 1, x});
        }
        std::vector<PlayOutcome> all;
        try {
            // Unlike a level that cannot be loaded, a process that cannot be started ends the
            // whole check.
            all = playAll(assets, level, specs, options.jobs);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scentstack: level %s: %s\n", label.c_str(), e.what());
            return 2;
        }
        LevelFigures f;
        f.position = level.position;
        const size_t perRate = kSeeds + (kLaneTo - kLaneFrom + 1);
        // With 27 plays to a rate, index 30 is past the first 27 and has remainder 3, so it is a
        // driver's play at 300 fps; index 40 has remainder 13 and is a finger's play at 300 fps.
        for (size_t i = 0; i < all.size(); ++i) {
            const bool at60 = i < perRate;
            const bool driver = (i % perRate) < static_cast<size_t>(kSeeds);
            (driver ? (at60 ? f.driver60 : f.driver300) : (at60 ? f.fingers60 : f.fingers300)).push_back(all[i]);
        }
        const std::vector<std::string> reasons = judgeLevel(f);
        // The bottles and multiplier columns average the driver's plays at both rates, while the
        // seconds column below takes those at 60 fps alone. A level can therefore fail on its
        // length at 300 fps with a fitting number in its row.
        std::vector<PlayOutcome> drivers = f.driver60;
        drivers.insert(drivers.end(), f.driver300.begin(), f.driver300.end());
        double seconds = 0;
        for (const auto& o : f.driver60) seconds += o.seconds / kSeeds;
        std::printf("%-*s %4d %3d/10 %3d/10 %8s %5s %5d/17 %5d/17 %5d %7s  %s\n", nameWidth, label.c_str(), level.position, wins(f.driver60),
                    wins(f.driver300), fixed1(mean(drivers, &PlayOutcome::bottles)).c_str(),
                    fixed1(mean(drivers, &PlayOutcome::multiplier)).c_str(), wins(f.fingers60), wins(f.fingers300),
                    std::max(bestBottles(f.fingers60), bestBottles(f.fingers300)), fixed1(seconds).c_str(),
                    reasons.empty() ? "ok" : ("FAIL: " + reasons.front()).c_str());
        // The first reason is in the row itself; the others follow on lines with the name and
        // place left blank, so they line up under it.
        for (size_t i = 1; i < reasons.size(); ++i) std::printf("%-*s %4s  FAIL: %s\n", nameWidth, "", "", reasons[i].c_str());
        if (options.detail) {
            for (size_t i = 0; i < all.size(); ++i) {
                // The outcome at an index belongs to the spec at the same index, whatever the
                // order in which the plays ended.
                const PlaySpec& sp = specs[i];
                const PlayOutcome& o = all[i];
                const std::string who = sp.driver ? "seed " + std::to_string(sp.seed) : "lane " + std::to_string(sp.lane);
                std::printf("    %3d fps %-8s %-7s %3d bottles x%-2d %5.1f s  most %3d  %s\n", sp.fps, who.c_str(), o.result.c_str(),
                            o.bottles, o.multiplier, o.seconds, o.most, o.losses.empty() ? "no loss" : o.losses.c_str());
            }
        }
        std::fflush(stdout);
        if (!reasons.empty()) status = std::max(status, 1);
    }
    return status;
}

} // namespace app
