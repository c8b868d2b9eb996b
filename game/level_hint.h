// A one-line hint a level shows as the player nears it (placed in the level editor as a `Hint`
// point): its text, and the stored-settings key under which the game remembers that this player
// has seen it, so it shows once. The hint banner (game/hint_banner_script.h) shows it; the hint
// itself does nothing and changes nothing in play.
#pragma once

#include <string>

#include "platform/core/behaviour.h"

class LevelHint : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelHint)

public:
    std::string text;
    // Empty: the hint shows on every run of its level.
    std::string key;

    static void describe(platform::core::TypeBuilder<LevelHint>& t);
};
