// The player's four switches (sound, music, vibration, outline): read from the stored settings,
// applied to the engine's services, and flipped by the settings panel, which stores each change
// at once.
#pragma once

#include "kit/constants/player_pref_constants.h"

namespace platform::core {
class Engine;
}

namespace Reusable::Save {

enum class PlayerToggle { Sound, Music, Vibration, Outline };

// The stored-settings key of `toggle`.
const Constants::StoredInt& toggleKey(PlayerToggle toggle);
// Whether `toggle` is on in `settings`: any value but 0 is on, and an absent key is on.
bool isToggleOn(const platform::storage::StoredSettings& settings, PlayerToggle toggle);
// Reads every switch from the engine's stored settings and applies it to the services it
// governs (audio, haptics, display options); those the engine lacks are skipped. The start of a
// run calls it once.
void applyStoredToggles(platform::core::Engine& engine);
// Flips `toggle`, writes it to the stored settings (saved now, so a crash keeps it), applies it
// and returns the new state. An engine without stored settings (a test's) only applies it.
bool flipToggle(platform::core::Engine& engine, PlayerToggle toggle);
// Whether `toggle` is on for the engine now: as stored, or else as the service it governs has it.
bool isToggleOn(platform::core::Engine& engine, PlayerToggle toggle);

} // namespace Reusable::Save
