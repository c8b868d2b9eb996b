// Applies the application settings when a scene is created: the target frame rate.
#pragma once

#include "kit/singleton/non_persistent_singleton.h"

namespace Reusable::Managers {

class SettingsManager : public Singleton::NonPersistentSingleton<SettingsManager> {
    SCENTSTACK_TYPE(SettingsManager)

public:
    static constexpr int kTargetFrameRate = 300;

    // The singleton step, then sets the project's targetFrameRate, which the window runner caps
    // its frame rate at.
    void onCreate() override;
};

} // namespace Reusable::Managers
