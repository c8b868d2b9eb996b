// Every stored-settings key of the kit, typed and with the value read while it is absent, in
// one place: no code spells a key as a loose string.
#pragma once

#include <string>
#include <string_view>

#include "kit/enumeration/level_type.h"
#include "platform/storage/stored_settings.h"

namespace Reusable::Constants {

// One stored integer: its key and the value read while the key is absent.
struct StoredInt {
    std::string_view key;
    int defaultValue;

    int read(const platform::storage::StoredSettings& s) const { return s.getInt(key, defaultValue); }
    void write(platform::storage::StoredSettings& s, int value) const { s.setInt(key, value); }
    void erase(platform::storage::StoredSettings& s) const { s.deleteKey(key); }
};

// A family of stored integers: one key prefix followed by a decimal number ("GAME_TYPE_0").
struct StoredIntFamily {
    std::string_view prefix;
    int defaultValue;

    std::string key(int number) const { return std::string(prefix) + std::to_string(number); }
    int read(const platform::storage::StoredSettings& s, int number) const { return s.getInt(key(number), defaultValue); }
    void write(platform::storage::StoredSettings& s, int number, int value) const { s.setInt(key(number), value); }
    void erase(platform::storage::StoredSettings& s, int number) const { s.deleteKey(key(number)); }
};

class PlayerPrefConstants {
public:
    // Overall number of the next level to play, from 1.
    static constexpr StoredInt CURRENT_LEVEL_KEY{"CURRENT_LEVEL", 1};
    // Number (from 1) of the next level of each game type, suffixed by the LevelType's number
    // (not its name): "GAME_TYPE_0", "GAME_TYPE_1", "GAME_TYPE_2".
    static constexpr StoredIntFamily GAME_TYPE_KEY{"GAME_TYPE_", 1};
    // 0 (or absent): the next level scene shows the start canvas; any other value skips it.
    static constexpr StoredInt DISPLAY_START_CANVAS_KEY{"displayStartCanvas", 0};
    // Number of the next set of screenshots; 0 (or absent) means none was taken yet.
    static constexpr StoredInt SS_COUNT_KEY{"ssCount", 0};
    // The player's switches, 1 (or absent) on and 0 off: sound effects, the music loop,
    // vibration (both haptics front ends) and the outline look.
    static constexpr StoredInt SOUND_ON_KEY{"SOUND_ON", 1};
    static constexpr StoredInt MUSIC_ON_KEY{"MUSIC_ON", 1};
    static constexpr StoredInt VIBRATION_ON_KEY{"VIBRATION_ON", 1};
    static constexpr StoredInt OUTLINE_ON_KEY{"OUTLINE_ON", 1};
    // The player's coins: earned by won levels (written with the progress), spent in the shop.
    static constexpr StoredInt COINS_KEY{"COINS", 0};
    // The skins, by their stable ids in the skin list (never their places): 1 under
    // "SKIN_OWNED_<id>" for each one bought, and under "SKIN_WORN_<part>" the id of the skin worn
    // on that part (0 hand, 1 sleeve, 2 glass; 0, or absent, is the default look).
    static constexpr StoredIntFamily SKIN_OWNED_KEY{"SKIN_OWNED_", 0};
    static constexpr StoredIntFamily SKIN_WORN_KEY{"SKIN_WORN_", 0};

    // The counter of `type` under GAME_TYPE_KEY.
    static int readGameType(const platform::storage::StoredSettings& s, Enumeration::LevelType type) {
        return GAME_TYPE_KEY.read(s, Enumeration::levelTypeNumber(type));
    }
    static void writeGameType(platform::storage::StoredSettings& s, Enumeration::LevelType type, int value) {
        GAME_TYPE_KEY.write(s, Enumeration::levelTypeNumber(type), value);
    }
};

} // namespace Reusable::Constants
