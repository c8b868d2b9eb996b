/*
 * Once the bank has credited the level, polls the finish's bottle count and the run's multiplier
 * every frame and hands both to the bank when either has changed.
 */
#include "game/level_reward_script.h"

#include "game/finish_script.h"
#include "game/game_manager.h"
#include "kit/save/coin_bank.h"
#include "platform/core/scene.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(LevelRewardScript, platform::core::Behaviour, "LevelRewardScript")

void LevelRewardScript::describe(platform::core::TypeBuilder<LevelRewardScript>&) {}

void LevelRewardScript::onUpdate() {
    auto bank = Reusable::Save::CoinBank::Instance();
    if (!bank || !bank->levelCredited) return;
    const FinishScript* finish = scene().first<FinishScript>();
    const GameManager* gm = scene().first<GameManager>();
    const int delivered = finish ? finish->perfume_count : 0;
    const int multiplier = gm ? gm->endGameMultiplier : 0;
    // Both remembered values start at -1, so the first pass after crediting reaches the bank even
    // with 0 bottles and multiplier 0.
    if (delivered == m_delivered && multiplier == m_multiplier) return;
    m_delivered = delivered;
    m_multiplier = multiplier;
    bank->SetLevelReward(delivered, multiplier);
}
