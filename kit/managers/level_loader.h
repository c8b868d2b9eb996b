// The scene loader: picks the game scene for the saved level by rotating through a list of scene
// names, skipping those marked inactive, and asks the engine to load it by name. Loads at its
// creation unless told not to, so a small start-up scene hands over to the right game scene.
#pragma once

#include <string>

#include "kit/configs/boolean_list.h"
#include "kit/configs/string_list.h"
#include "kit/singleton/non_persistent_singleton.h"
#include "platform/core/asset_ref.h"

namespace Reusable::Managers {

class LevelLoader : public Singleton::NonPersistentSingleton<LevelLoader> {
    SCENTSTACK_TYPE(LevelLoader)

public:
    // When true, creating the loader does not load a scene (a loader placed in a game scene).
    bool preventLoadOnCreate = false;
    // Scene names in rotation order, and one flag per name: true takes part in the rotation.
    platform::core::AssetRef<Configs::StringList> sceneNames;
    platform::core::AssetRef<Configs::BooleanList> sceneActiveStatus;
    // Editor switch: when set and a field is edited, logs each name with its status and clears itself.
    bool printSceneStatus = false;

    // The singleton step, then LoadSaveFile unless preventLoadOnCreate.
    void onCreate() override;
    // The status print (see printSceneStatus).
    void onEdited() override;

    // Requests the load (at the end of the frame) of the active scene of rank
    // SaveSystem.Instance.currentLevel modulo the number of active scenes. Where the lists cannot
    // give a scene of the project's scene list (no true flag, a chosen flag past the last name, a
    // name the list does not hold), it warns and loads nothing.
    void LoadSaveFile();

    static void describe(platform::core::TypeBuilder<LevelLoader>& t);

private:
    // True flags of sceneActiveStatus, including any past the last name.
    int GetActiveSceneCount() const;
    void warn(const std::string& text) const;
};

} // namespace Reusable::Managers
