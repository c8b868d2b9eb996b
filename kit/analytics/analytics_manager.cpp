/*
 * Forwards level events from the flow hub to the analytics service, reading the level number from
 * the save system when each event arrives. Subscription happens in onCreate, so the hub must be
 * available by then. The hub's created event is the one reported as a level start; its started
 * event is subscribed to but sends nothing.
 */
#include "kit/analytics/analytics_manager.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/save/save_system.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/services/analytics_service.h"

namespace Reusable::Analytics {

namespace {
platform::services::AnalyticsService& client(const platform::core::Component& c) {
    return c.engine().service<platform::services::AnalyticsService>();
}
} // namespace

void AnalyticsManager::onCreate() {
    NonPersistentSingleton::onCreate();
    auto hub = Actions::GameFlowActions::Instance();
    hub->onLevelCompleted.add(*this, &AnalyticsManager::LevelCompleted);
    hub->onLevelFailed.add(*this, &AnalyticsManager::LevelFailed);
    hub->onLevelCreated.add(*this, &AnalyticsManager::LevelCreated);
    hub->onLevelStarted.add(*this, &AnalyticsManager::LevelStarted);
}

void AnalyticsManager::onStart() { log().warning("Uncomment methods to enable analytics!"); }

void AnalyticsManager::LevelCreated() { client(*this).levelStarted(Save::SaveSystem::Instance()->currentLevel); }

void AnalyticsManager::LevelCompleted(Enumeration::LevelType) {
    // The save system's completion handler may have run first; its flag says whether
    // currentLevel already names the next level.
    auto save = Save::SaveSystem::Instance();
    // Either handler order reports the same number. If level 5 was completed and currentLevel has
    // already moved to 6, the flag is set and 6 - 1 = 5 is sent; otherwise currentLevel is still 5
    // and goes out unchanged.
    client(*this).levelCompleted(save->levelCountIncreased ? save->currentLevel - 1 : save->currentLevel);
}

void AnalyticsManager::LevelFailed() { client(*this).levelFailed(Save::SaveSystem::Instance()->currentLevel); }

void AnalyticsManager::LevelStarted() {}

void AnalyticsManager::ProgressionEvents(ProgressType) {}

// The number is not range checked; ProgressionEvents ignores its argument, so no value has an
// effect.
void AnalyticsManager::ProgressionEventsByNumber(int progressType) {
    ProgressionEvents(static_cast<ProgressType>(progressType));
}

} // namespace Reusable::Analytics

SCENTSTACK_REGISTER(Reusable::Analytics::AnalyticsManager, platform::core::Behaviour, "AnalyticsManager")

void Reusable::Analytics::AnalyticsManager::describe(platform::core::TypeBuilder<AnalyticsManager>& t) {
    SCENTSTACK_FIELDS(t, progressTypeStrings);
    t.op("ProgressionEvents", &AnalyticsManager::ProgressionEventsByNumber);
}
