/*
 * Maps the saved level to a scene name and asks the engine to load it, either at creation or when
 * LoadSaveFile is called. The level modulo the number of true flags gives a rank, and a walk over
 * the flags turns that rank into a position in the name list. Each check that fails logs a warning
 * and returns before the request, so the current scene stays. The edit hook only prints the lists.
 */
#include "kit/managers/level_loader.h"

#include <algorithm>
#include <string>

#include "kit/save/save_system.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void LevelLoader::onCreate() {
    NonPersistentSingleton::onCreate();
    if (!preventLoadOnCreate) LoadSaveFile();
}

void LevelLoader::warn(const std::string& text) const {
    log().warning("LevelLoader on \"" + object().path() + "\": " + text);
}

int LevelLoader::GetActiveSceneCount() const {
    const auto& flags = sceneActiveStatus->items;
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

void LevelLoader::LoadSaveFile() {
    // Has to precede GetActiveSceneCount, which dereferences sceneActiveStatus without a check of
    // its own.
    if (!sceneNames || !sceneActiveStatus) {
        warn(std::string(!sceneNames ? "sceneNames" : "sceneActiveStatus") + " is not set; no scene is loaded");
        return;
    }
    auto save = Save::SaveSystem::Instance();
    if (!save) {
        warn("the scene has no SaveSystem to read the level from; no scene is loaded");
        return;
    }
    const auto& names = sceneNames->items;
    const auto& flags = sceneActiveStatus->items;
    if (names.size() != flags.size())
        warn("sceneNames holds " + std::to_string(names.size()) + " names and sceneActiveStatus " +
             std::to_string(flags.size()) + " flags; every true flag counts, and a name without a flag is never loaded");

    const int n = GetActiveSceneCount();
    // Also protects the modulo below from a division by zero.
    if (n == 0) {
        warn("none of the " + std::to_string(flags.size()) + " flags of sceneActiveStatus is true; no scene is loaded");
        return;
    }
    const int level = save->currentLevel;
    int rank = level % n;
    // The remainder takes the sign of the level: level -1 with 3 active scenes gives -1, which
    // becomes rank 2.
    if (rank < 0) rank += n;
    if (level < 0) {
        warn("the saved level " + std::to_string(level) + " is below 0; it is taken as " + std::to_string(rank) +
             " modulo the " + std::to_string(n) + " active scenes");
    }

    // Every true flag takes a rank, even one past the last name: only the chosen position needs a name.
    size_t position = 0;
    // With flags {true, false, true, true} and level 4, n is 3 and rank is 1: position 0 raises
    // seen to 1, position 1 is skipped, and the loop stops at position 2. As rank is below n, it
    // always stops at a true flag.
    for (int seen = 0; position < flags.size(); ++position) {
        if (!flags[position]) continue;
        if (seen == rank) break;
        ++seen;
    }
    // The flag list can be longer than the name list, so a valid flag position may still have no
    // name.
    if (position >= names.size()) {
        warn("the active scene of rank " + std::to_string(rank) + " is sceneActiveStatus[" + std::to_string(position) +
             "], past the last of the " + std::to_string(names.size()) + " scene names; no scene is loaded");
        return;
    }
    const std::string& name = names[position];
    if (engine().sceneIndex(name) < 0) {
        warn("scene \"" + name + "\" (sceneNames[" + std::to_string(position) +
             "]) is not in the project's scene list; no scene is loaded");
        return;
    }
    engine().requestSceneLoad(name);
}

void LevelLoader::onEdited() {
    if (!printSceneStatus || !sceneActiveStatus) return;
    // Cleared before the name check, so a missing name list gives one warning per press of the
    // switch, not one per edit.
    printSceneStatus = false;
    if (!sceneNames) {
        log().warning("Please create and assign a String List Asset to Scene Names variable!");
        return;
    }
    const auto& names = sceneNames->items;
    const auto& flags = sceneActiveStatus->items;
    if (names.empty()) log().warning("Scene name list is empty! Open asset and write scene names!");
    for (size_t i = 0; i < names.size(); ++i)
        log().info(names[i] + (i < flags.size() && flags[i] ? ": Active" : ": Inactive"));
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::LevelLoader, platform::core::Behaviour, "LevelLoader")

void Reusable::Managers::LevelLoader::describe(platform::core::TypeBuilder<LevelLoader>& t) {
    SCENTSTACK_FIELDS(t, preventLoadOnCreate, sceneNames, sceneActiveStatus, printSceneStatus);
    t.editorSwitch("printSceneStatus");
    t.op("LoadSaveFile", &LevelLoader::LoadSaveFile);
}
