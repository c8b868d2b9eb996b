/*
 * Turns game reports into events that go first to a bounded list in memory and then to a file, one
 * JSON object per line. The public report methods all pass through record, which stamps the frame
 * number and calls append. Folder and file are opened on the first append, and the first failure
 * sets m_failed, which ends file writing for the life of the service while the list goes on
 * filling.
 */
#include "platform/services/analytics_service.h"

#include <nlohmann/json.hpp>

#include "platform/storage/data_folder.h"

namespace platform::services {

namespace {
constexpr const char* kFileName = "analytics.jsonl";
} // namespace

nlohmann::json analyticsEventJson(const AnalyticsEvent& event) {
    // Starts as an object so that an event without params is written as {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : event.params) params[key] = value;
    return {{"event", event.event}, {"level", event.level}, {"frame", event.frame}, {"params", std::move(params)}};
}

AnalyticsService::AnalyticsService(std::filesystem::path dataFolder, core::Log& log, const core::Time& time)
    : m_folder(std::move(dataFolder)), m_file(m_folder / kFileName), m_log(log), m_time(time) {}

void AnalyticsService::levelStarted(int level, const AnalyticsParams& params) { record(kLevelStarted, level, params); }
void AnalyticsService::levelCompleted(int level, const AnalyticsParams& params) { record(kLevelCompleted, level, params); }
void AnalyticsService::levelFailed(int level, const AnalyticsParams& params) { record(kLevelFailed, level, params); }

void AnalyticsService::coinsEarned(int level, int coins, int total) {
    // Params hold only strings, so 50 coins are written as "50", in quotes.
    record(kCoinsEarned, level, {{"coins", std::to_string(coins)}, {"total", std::to_string(total)}});
}

void AnalyticsService::skinBought(int level, int skinId, int price) {
    record(kSkinBought, level, {{"skin", std::to_string(skinId)}, {"price", std::to_string(price)}});
}

void AnalyticsService::record(std::string_view event, int level, const AnalyticsParams& params) {
    // Events are rare (a few per level), so dropping the oldest by a shift costs nothing noticeable.
    if (m_events.size() == kKeptEvents) m_events.erase(m_events.begin());
    m_events.push_back(AnalyticsEvent{std::string(event), level, m_time.frameIndex(), params});
    // Counts dropped and unwritten events too: after 301 events the list holds 300 and this is
    // 301.
    ++m_recorded;
    append(m_events.back());
}

// The replace handler swaps invalid UTF-8 for a substitute character where dump would otherwise
// throw, and indent -1 keeps the record on one line.
void AnalyticsService::append(const AnalyticsEvent& event) {
    if (m_failed) return;
    if (!m_out.isOpen()) {
        if (auto problem = storage::ensureFolder(m_folder)) return fail(*problem);
        if (std::string problem = m_out.open(m_file); !problem.empty()) return fail(problem);
    }
    // One line per event, handed to the OS at once: a crash loses at most the line being written,
    // and a failed write leaves no part of it.
    const std::string line = analyticsEventJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::string problem = m_out.append(line); !problem.empty()) fail(problem);
}

void AnalyticsService::fail(const std::string& reason) {
    // With this set append returns at its top, so the warning below is logged only once.
    m_failed = true;
    m_log.warning("analytics: cannot write " + m_file.string() + ": " + reason +
                  "; later events are kept in memory only");
}

void AnalyticsService::dumpState(nlohmann::json& dump) const {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsEvent& e : m_events) list.push_back(analyticsEventJson(e));
    dump["analytics"] = std::move(list);
}

} // namespace platform::services
