/*
 * Changes the frame rate on a copy of the project settings and hands the whole copy back, so the
 * other settings keep their values.
 */
#include "kit/managers/settings_manager.h"

#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void SettingsManager::onCreate() {
    NonPersistentSingleton::onCreate();
    platform::core::ProjectSettings project = engine().project();
    project.targetFrameRate = kTargetFrameRate;
    engine().setProject(std::move(project));
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::SettingsManager, platform::core::Behaviour, "SettingsManager")
