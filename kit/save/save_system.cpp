#include "kit/save/save_system.h"

#include <string>

#include "kit/actions/game_flow_actions.h"
#include "kit/constants/player_pref_constants.h"
#include "kit/save/coin_bank.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/storage/settings_service.h"

namespace Reusable::Save {

using Constants::PlayerPrefConstants;
using Enumeration::LevelType;

platform::storage::StoredSettings& SaveSystem::stored() const {
    return engine().service<platform::storage::SettingsService>().settings();
}

void SaveSystem::onCreate() {
    NonPersistentSingleton::onCreate();
    const platform::storage::StoredSettings& s = stored();
    // Cleared first, so entries already in this registered field cannot shift the indices.
    currentLevelsForEachGameType.clear();
    // LevelCompleted indexes the vector by levelTypeNumber, so kAllLevelTypes has to list the
    // types in number order from 0.
    for (LevelType type : Enumeration::kAllLevelTypes)
        currentLevelsForEachGameType.push_back(PlayerPrefConstants::readGameType(s, type));
    currentLevel = PlayerPrefConstants::CURRENT_LEVEL_KEY.read(s);
}

void SaveSystem::onEnable() { Actions::GameFlowActions::Instance()->onLevelCompleted.add(*this, &SaveSystem::LevelCompleted); }

void SaveSystem::onDisable() {
    // When the scene is torn down the hub may already be gone; nothing is left to leave then.
    if (auto hub = Actions::GameFlowActions::Instance()) hub->onLevelCompleted.remove(*this, &SaveSystem::LevelCompleted);
}

void SaveSystem::LevelCompleted(LevelType levelType) {
    const int number = Enumeration::levelTypeNumber(levelType);
    if (number < 0 || number >= static_cast<int>(currentLevelsForEachGameType.size())) {
        log().warning("SaveSystem: a level of game type " + std::to_string(number) +
                      " was completed, but there is no counter for it; the progress is not changed");
        return;
    }
    levelCountIncreased = true;
    currentLevel = currentLevel + 1;
    platform::storage::StoredSettings& s = stored();
    PlayerPrefConstants::writeGameType(s, levelType, currentLevelsForEachGameType[static_cast<size_t>(number)] + 1);
    PlayerPrefConstants::CURRENT_LEVEL_KEY.write(s, currentLevel);
    // The level's coins go into the same write: the progress and the total never disagree.
    if (auto bank = CoinBank::Instance()) bank->creditLevelReward(s, currentLevel - 1);
    s.save();
}

void SaveSystem::onQuit() {
    if (!resetSaveFile) return;
    platform::storage::StoredSettings& s = stored();
    // Erased rather than set to 0, so the next launch reads the absent-key value of 1.
    for (LevelType type : Enumeration::kAllLevelTypes)
        PlayerPrefConstants::GAME_TYPE_KEY.erase(s, Enumeration::levelTypeNumber(type));
    PlayerPrefConstants::CURRENT_LEVEL_KEY.erase(s);
    // Saved here rather than left to the quit-time save, so the message is true when it is logged.
    if (s.save()) log().info("Reset save file successful!");
}

} // namespace Reusable::Save

SCENTSTACK_REGISTER(Reusable::Save::SaveSystem, platform::core::Behaviour, "SaveSystem")

void Reusable::Save::SaveSystem::describe(platform::core::TypeBuilder<SaveSystem>& t) {
    SCENTSTACK_FIELDS(t, resetSaveFile, currentLevelsForEachGameType, currentLevel, levelCountIncreased);
}
