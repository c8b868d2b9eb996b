/*
 * Switches its own scene object off when the game-flow hub raises onLevelCompleted.
 */
#include "kit/utils/disable_on_level_complete.h"

#include "kit/actions/game_flow_actions.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Utils {

void DisableOnLevelComplete::onStart() {
    Actions::GameFlowActions::Instance()->onLevelCompleted.add(*this, &DisableOnLevelComplete::DisableSelf);
}

void DisableOnLevelComplete::onEnable() {
    Actions::GameFlowActions::Instance()->onLevelCompleted.add(*this, &DisableOnLevelComplete::DisableSelf);
}

void DisableOnLevelComplete::onDisable() {
    // When the hub no longer exists, there is no list left to remove the handler from.
    if (auto hub = Actions::GameFlowActions::Instance())
        hub->onLevelCompleted.remove(*this, &DisableOnLevelComplete::DisableSelf);
}

// The parameter is there to match the event's signature; the object goes off whichever level type
// was completed.
void DisableOnLevelComplete::DisableSelf(Enumeration::LevelType) { object().setActive(false); }

} // namespace Reusable::Utils

SCENTSTACK_REGISTER(Reusable::Utils::DisableOnLevelComplete, platform::core::Behaviour, "DisableOnLevelComplete")
