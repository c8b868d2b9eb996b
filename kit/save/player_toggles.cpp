/*
 * Keeps the player's on/off choices in stored settings and passes them on to the audio, haptics
 * and display services. toggleKey ties each toggle to its stored key, apply pushes a state to the
 * service, and liveState reads it back. Stored settings take precedence when the settings service
 * exists; otherwise the service's own state is the only record. A service that is absent is
 * skipped.
 */
#include "kit/save/player_toggles.h"

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/services/display_options.h"
#include "platform/services/haptics_service.h"
#include "platform/storage/settings_service.h"

namespace Reusable::Save {

namespace {

using Constants::PlayerPrefConstants;

void apply(platform::core::Engine& engine, PlayerToggle toggle, bool on) {
    switch (toggle) {
    case PlayerToggle::Sound:
        if (auto* audio = engine.findService<platform::audio::AudioService>()) audio->setSoundEnabled(on);
        break;
    case PlayerToggle::Music:
        if (auto* audio = engine.findService<platform::audio::AudioService>()) audio->setMusicEnabled(on);
        break;
    case PlayerToggle::Vibration:
        if (auto* haptics = engine.findService<platform::services::HapticsService>()) haptics->setEnabled(on);
        break;
    case PlayerToggle::Outline:
        if (auto* display = engine.findService<platform::services::DisplayOptions>()) display->setOutline(on);
        break;
    }
}

// The counterpart of apply, used when there is no settings service; a toggle added to one switch
// needs its case in the other.
bool liveState(platform::core::Engine& engine, PlayerToggle toggle) {
    switch (toggle) {
    case PlayerToggle::Sound:
        if (auto* audio = engine.findService<platform::audio::AudioService>()) return audio->soundEnabled();
        break;
    case PlayerToggle::Music:
        if (auto* audio = engine.findService<platform::audio::AudioService>()) return audio->musicEnabled();
        break;
    case PlayerToggle::Vibration:
        if (auto* haptics = engine.findService<platform::services::HapticsService>()) return haptics->enabled();
        break;
    case PlayerToggle::Outline:
        if (auto* display = engine.findService<platform::services::DisplayOptions>()) return display->outline();
        break;
    }
    // Without the service concerned, a toggle reads as on.
    return true;
}

// The list applyStoredToggles walks; a toggle left out of it would not be restored from storage.
constexpr PlayerToggle kAll[] = {PlayerToggle::Sound, PlayerToggle::Music, PlayerToggle::Vibration, PlayerToggle::Outline};

} // namespace

const Constants::StoredInt& toggleKey(PlayerToggle toggle) {
    switch (toggle) {
    case PlayerToggle::Music: return PlayerPrefConstants::MUSIC_ON_KEY;
    case PlayerToggle::Vibration: return PlayerPrefConstants::VIBRATION_ON_KEY;
    case PlayerToggle::Outline: return PlayerPrefConstants::OUTLINE_ON_KEY;
    // Sound leaves the switch to share the final return, which gives the function a valid
    // reference to return on every path.
    case PlayerToggle::Sound: break;
    }
    return PlayerPrefConstants::SOUND_ON_KEY;
}

bool isToggleOn(const platform::storage::StoredSettings& settings, PlayerToggle toggle) {
    return toggleKey(toggle).read(settings) != 0;
}

bool isToggleOn(platform::core::Engine& engine, PlayerToggle toggle) {
    if (auto* stored = engine.findService<platform::storage::SettingsService>()) return isToggleOn(stored->settings(), toggle);
    return liveState(engine, toggle);
}

void applyStoredToggles(platform::core::Engine& engine) {
    auto* stored = engine.findService<platform::storage::SettingsService>();
    // With nothing stored, the services keep the states they already have.
    if (!stored) return;
    for (PlayerToggle toggle : kAll) apply(engine, toggle, isToggleOn(stored->settings(), toggle));
}

bool flipToggle(platform::core::Engine& engine, PlayerToggle toggle) {
    // Read before anything is written, as the new state is the opposite of the current one.
    const bool on = !isToggleOn(engine, toggle);
    if (auto* stored = engine.findService<platform::storage::SettingsService>()) {
        toggleKey(toggle).write(stored->settings(), on ? 1 : 0);
        // Saved at once, so the choice doesn't depend on a later save elsewhere.
        stored->settings().save();
    }
    // Runs with or without storage, so the change takes effect immediately; without storage it
    // lives only in the service.
    apply(engine, toggle, on);
    return on;
}

} // namespace Reusable::Save
