// Level by level in a run (--levels N): notes when the game scene's level ends (won, failed, or
// not ended within the time limit) and what it reached, until N levels have been played. The
// next level comes through the game's own screens (a press on the victory screen's next button or
// the defeat screen's retry); only a scene without end screens has its next scene asked for here.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/managers/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace app {

struct LevelResult {
    std::string result; // "won", "failed" or "timeout"
    int level = 0;      // the saved level number that was played
    std::string scene;
    int perfume_count = 0;
    int deposited_perfume = 0;
    int endGameMultiplier = 0;
    long frames = 0;
    double seconds = 0;

    nlohmann::json toJson() const;
};

class LevelRun {
public:
    // A level not ended after this much game time ends the run.
    static constexpr double kTimeLimitSeconds = 180.0;
    // Game time played on after a level ends, so that what follows the end (bottles still on
    // their way to the hands or the tower, zones still being reached) is counted.
    static constexpr double kSettleSeconds = 1.5;
    // A scene with no level of its own (a start-up scene) gets this much game time to hand over
    // to one.
    static constexpr double kHandOverSeconds = 2.0;

    explicit LevelRun(int levels) : m_levelsWanted(levels) {}

    // Call after every frame. Returns false once the run is over (all levels played, a timeout,
    // or a scene with no level to play: see noLevel()).
    bool afterFrame(platform::core::Engine& engine);
    const std::vector<LevelResult>& results() const { return m_results; }
    // The scene had no level manager, so there was no level to play.
    bool noLevel() const { return m_noLevel; }
    bool timedOut() const { return !m_results.empty() && m_results.back().result == "timeout"; }
    // The summary's fields: the last level's figures, `result` "won" only if every level was won
    // (otherwise the first other result), and every level in `levels`.
    nlohmann::json summary() const;

private:
    void begin(platform::core::Engine& engine);
    void finish(platform::core::Engine& engine);
    void next(platform::core::Engine& engine);

    int m_levelsWanted;
    std::vector<LevelResult> m_results;
    platform::core::Ref<Reusable::Managers::LevelManager> m_manager;
    bool m_playing = false;
    std::string m_ending;       // the result once the level has ended, during the settle time
    double m_startTime = 0;
    double m_endTime = 0;
    long m_startFrame = 0;
    long m_endFrame = 0;
    int m_level = 0;
    bool m_waitingForScene = false;
    bool m_noLevel = false;
    double m_handOverFrom = -1;
};

} // namespace app
