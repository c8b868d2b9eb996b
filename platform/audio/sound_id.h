// The sounds the game plays, one per event it reacts to, and the music moods that set how loud
// the music loop plays.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "platform/core/enum_names.h"

namespace platform::audio {

enum class SoundId {
    PickUp,        // a bottle joins the stack; pitched up by the stack's height
    BottleFilled,  // a station fills a carried bottle
    GateUpgrade,   // a level-up gate replaces a bottle by the next grade
    Sale,          // a bottle reaches the deposit road and is sold
    Theft,         // a thief hand takes a carried bottle
    KnockOff,      // an obstacle knocks a carried bottle off
    HandedOver,    // a bottle handed to the platform of hands at the finish
    TowerBottle,   // a bottle put on the tower at the finish; pitched up by the tower's height
    MultiplierLit, // the stack's first bottle lights a multiplier zone
    Victory,       // the victory screen shows
    Defeat,        // the defeat screen shows
    ButtonPress,   // a UI button is clicked
    Count
};

inline constexpr std::size_t kSoundCount = static_cast<std::size_t>(SoundId::Count);

// How loud the music loop plays: quieter while a screen waits for the player than during the run.
// A pause ducks it further, whatever the mood.
enum class MusicMood { Screens, Run };

} // namespace platform::audio

template <>
struct platform::core::EnumNames<platform::audio::SoundId> {
    using S = platform::audio::SoundId;
    static constexpr std::array<std::pair<S, const char*>, platform::audio::kSoundCount> values{{
        {S::PickUp, "pickUp"},
        {S::BottleFilled, "bottleFilled"},
        {S::GateUpgrade, "gateUpgrade"},
        {S::Sale, "sale"},
        {S::Theft, "theft"},
        {S::KnockOff, "knockOff"},
        {S::HandedOver, "handedOver"},
        {S::TowerBottle, "towerBottle"},
        {S::MultiplierLit, "multiplierLit"},
        {S::Victory, "victory"},
        {S::Defeat, "defeat"},
        {S::ButtonPress, "buttonPress"},
    }};
};

template <>
struct platform::core::EnumNames<platform::audio::MusicMood> {
    using M = platform::audio::MusicMood;
    static constexpr std::array<std::pair<M, const char*>, 2> values{{
        {M::Screens, "screens"},
        {M::Run, "run"},
    }};
};
