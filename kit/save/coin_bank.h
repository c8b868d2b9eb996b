// The player's coins: the total kept in the stored settings beside the progress, the reward of the
// level won in this scene, and spending in the shop. The reward of a won level is the bottles it
// delivered times the multiplier it reached (x1 at least); the save system credits it in the same
// write as the advanced progress, once per completed level.
#pragma once

#include "kit/singleton/non_persistent_singleton.h"

namespace platform::storage {
class StoredSettings;
}

namespace Reusable::Save {

class CoinBank : public Singleton::NonPersistentSingleton<CoinBank> {
    SCENTSTACK_TYPE(CoinBank)

public:
    // The total, as read at creation and changed since.
    int coins = 0;
    // The reward named for this scene's level (by the game, just before it raises the
    // completion): bottles delivered, the multiplier as shown (at least 1), and the coins.
    int levelDelivered = 0;
    int levelMultiplier = 1;
    int levelCoins = 0;
    // The reward has been added to the total (it is added once, whatever repeats).
    bool levelCredited = false;

    // The coins of a won level: `delivered` times `multiplier`, the multiplier counted as at least
    // 1 (a win by time reaches no zone); nothing for no bottles.
    static int coinsFor(int delivered, int multiplier);
    // The multiplier a player is shown and paid for: `multiplier`, at least 1.
    static int paidMultiplier(int multiplier);

    void onCreate() override;

    // Names this level's reward. After the credit it may only grow (bottles that land and zones
    // lit after the completion); what it grows by is added to the total and saved at once.
    void SetLevelReward(int delivered, int multiplier);
    // Adds this level's reward to the total and writes the total into `settings` (the caller
    // saves, with the progress), once per scene; reports the coins earned for `level`. Returns
    // the coins added (0 when already credited).
    int creditLevelReward(platform::storage::StoredSettings& settings, int level);
    // Takes `price` coins if the total holds them and writes the new total into `settings` (the
    // caller saves, with what was bought); false, and nothing changed, otherwise. A price below 0
    // is refused.
    bool Spend(int price, platform::storage::StoredSettings& settings);

    static void describe(platform::core::TypeBuilder<CoinBank>& t);

private:
    platform::storage::StoredSettings* stored() const;
    // Adds `earned` to the total, writes it into `settings` and reports it.
    void add(platform::storage::StoredSettings& settings, int earned);

    int m_level = 0;
};

} // namespace Reusable::Save
