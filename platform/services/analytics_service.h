// The analytics client as an engine service: level started, completed and failed, each with the
// level number, appended as JSON lines to `<data folder>/analytics.jsonl`; the most recent are
// also kept in memory for tests and the state dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/line_appender.h"

namespace platform::services {

// Extra key/value pairs of one event (absent in this game's reports).
using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsEvent {
    std::string event; // "level_started", "level_completed", "level_failed", "coins_earned" or "skin_bought"
    int level = 0;
    uint64_t frame = 0; // Time::frameIndex() when it was recorded (from 0)
    AnalyticsParams params;
};

class AnalyticsService : public core::EngineService {
public:
    static constexpr std::string_view kLevelStarted = "level_started";
    static constexpr std::string_view kLevelCompleted = "level_completed";
    static constexpr std::string_view kLevelFailed = "level_failed";
    static constexpr std::string_view kCoinsEarned = "coins_earned";
    static constexpr std::string_view kSkinBought = "skin_bought";
    // Events kept in memory for tests and the state dump; older ones live only in the file, so a
    // long session's memory stays flat.
    static constexpr size_t kKeptEvents = 300;

    // Writes to `<dataFolder>/analytics.jsonl`, creating the folder and the file on the first
    // event. `log` and `time` (the engine's) must outlive the service.
    AnalyticsService(std::filesystem::path dataFolder, core::Log& log, const core::Time& time);

    // Each records one event now. A failed write is reported once in the log; the event, and
    // every later one, is still recorded in memory. Never throws for a file problem.
    void levelStarted(int level, const AnalyticsParams& params = {});
    void levelCompleted(int level, const AnalyticsParams& params = {});
    void levelFailed(int level, const AnalyticsParams& params = {});
    // The reward of a won level: `coins` added to the total after `level`, the total now `total`.
    void coinsEarned(int level, int coins, int total);
    // A skin bought in the shop during `level`: its stable id and what it cost.
    void skinBought(int level, int skinId, int price);

    // The most recent events (at most kKeptEvents), oldest first.
    const std::vector<AnalyticsEvent>& events() const { return m_events; }
    // Every event since the service began, including those no longer kept.
    uint64_t recordedCount() const { return m_recorded; }
    // `<data folder>/analytics.jsonl`, whether or not it exists yet.
    const std::filesystem::path& file() const { return m_file; }
    // False once a write has failed; later events then go to memory only.
    bool writing() const { return !m_failed; }

    // Adds "analytics": every kept event as {"event", "level", "frame", "params"}.
    void dumpState(nlohmann::json& dump) const override;

private:
    void record(std::string_view event, int level, const AnalyticsParams& params);
    void append(const AnalyticsEvent& event);
    void fail(const std::string& reason);

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    core::Log& m_log;
    const core::Time& m_time;
    storage::LineAppender m_out;
    std::vector<AnalyticsEvent> m_events;
    uint64_t m_recorded = 0;
    bool m_failed = false;
};

// The JSON record of one event, as written to the file and the state dump.
nlohmann::json analyticsEventJson(const AnalyticsEvent& event);

} // namespace platform::services
