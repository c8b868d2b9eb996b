/*
 * Keeps the coin total in memory and writes each change of it into the stored settings. A level's
 * reward is first named through SetLevelReward, then paid once by creditLevelReward; a later
 * SetLevelReward pays only the increase. creditLevelReward and Spend write without saving, so
 * their caller must save, while a late increase is saved here.
 */
#include "kit/save/coin_bank.h"

#include <algorithm>
#include <limits>

#include "kit/constants/player_pref_constants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/services/analytics_service.h"
#include "platform/storage/settings_service.h"

namespace Reusable::Save {

using Constants::PlayerPrefConstants;

int CoinBank::paidMultiplier(int multiplier) { return std::max(1, multiplier); }

int CoinBank::coinsFor(int delivered, int multiplier) {
    if (delivered <= 0) return 0;
    // Multiplied in 64 bits and then capped, so 2,000,000,000 delivered at x2 gives 2,147,483,647
    // instead of overflowing.
    const long long coins = static_cast<long long>(delivered) * paidMultiplier(multiplier);
    return static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max()));
}

platform::storage::StoredSettings* CoinBank::stored() const {
    auto* service = engine().findService<platform::storage::SettingsService>();
    return service ? &service->settings() : nullptr;
}

void CoinBank::onCreate() {
    NonPersistentSingleton::onCreate();
    // A negative stored total is read as 0.
    if (auto* s = stored()) coins = std::max(0, PlayerPrefConstants::COINS_KEY.read(*s));
}

void CoinBank::SetLevelReward(int delivered, int multiplier) {
    const int before = levelCoins;
    // Before the credit a new call replaces the values, even with lower ones; after it each keeps
    // its own maximum. With 10 at x2 credited (20 coins), a call with 12 at x1 keeps x2, makes 24
    // and adds 4.
    levelDelivered = std::max(levelCredited ? levelDelivered : 0, delivered);
    levelMultiplier = std::max(levelCredited ? levelMultiplier : 1, paidMultiplier(multiplier));
    levelCoins = coinsFor(levelDelivered, levelMultiplier);
    if (!levelCredited || levelCoins <= before) return;
    // Bottles still landing and zones lit after the completion raise the reward: the rest is
    // added and saved now (the progress was written with the first part).
    if (auto* s = stored()) {
        add(*s, levelCoins - before);
        s->save();
    }
}

void CoinBank::add(platform::storage::StoredSettings& settings, int earned) {
    // Saturating: a total near the top of the range stays there rather than wrapping round.
    coins = static_cast<int>(std::min<long long>(static_cast<long long>(coins) + earned, std::numeric_limits<int>::max()));
    PlayerPrefConstants::COINS_KEY.write(settings, coins);
    if (auto* analytics = engine().findService<platform::services::AnalyticsService>())
        analytics->coinsEarned(m_level, earned, coins);
}

int CoinBank::creditLevelReward(platform::storage::StoredSettings& settings, int level) {
    if (levelCredited) return 0;
    // Set even for a reward of 0, so a reward named later is paid as an increase, and m_level lets
    // add report it for the same level.
    levelCredited = true;
    m_level = level;
    add(settings, levelCoins);
    return levelCoins;
}

bool CoinBank::Spend(int price, platform::storage::StoredSettings& settings) {
    if (price < 0 || price > coins) return false;
    coins -= price;
    PlayerPrefConstants::COINS_KEY.write(settings, coins);
    return true;
}

} // namespace Reusable::Save

SCENTSTACK_REGISTER(Reusable::Save::CoinBank, platform::core::Behaviour, "CoinBank")

void Reusable::Save::CoinBank::describe(platform::core::TypeBuilder<CoinBank>& t) {
    SCENTSTACK_FIELDS(t, coins, levelDelivered, levelMultiplier, levelCoins, levelCredited);
}
