// The bridge from the game-flow events to the analytics client: level started (when the level is
// set up), completed and failed, each with the save system's level number.
#pragma once

#include <string>
#include <vector>

#include "kit/enumeration/level_type.h"
#include "kit/singleton/non_persistent_singleton.h"

namespace Reusable::Analytics {

class AnalyticsManager : public Singleton::NonPersistentSingleton<AnalyticsManager> {
    SCENTSTACK_TYPE(AnalyticsManager)

public:
    enum class ProgressType { Start = 0, Complete = 1, Fail = 2 };

    // The singleton step, then subscribes to completed, failed, created and started, in that
    // order. It never unsubscribes: the hub ends with the scene.
    void onCreate() override;
    // Warns that the reports are placeholders in the kit (they are sent regardless).
    void onStart() override;

    // Does nothing; kept for editor bindings.
    void ProgressionEvents(ProgressType progressType);

    static void describe(platform::core::TypeBuilder<AnalyticsManager>& t);

private:
    // The names of ProgressType in value order; nothing reads them.
    std::vector<std::string> progressTypeStrings{"Start", "Complete", "Fail"};

    void LevelCreated();
    void LevelCompleted(Enumeration::LevelType levelType);
    void LevelFailed();
    void LevelStarted();
    void ProgressionEventsByNumber(int progressType);
};

} // namespace Reusable::Analytics
