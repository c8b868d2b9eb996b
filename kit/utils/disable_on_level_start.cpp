/*
 * Switches its own scene object off when the game-flow hub raises onLevelStarted.
 */
#include "kit/utils/disable_on_level_start.h"

#include "kit/actions/game_flow_actions.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Utils {

void DisableOnLevelStart::onStart() {
    Actions::GameFlowActions::Instance()->onLevelStarted.add(*this, &DisableOnLevelStart::DisableSelf);
}

void DisableOnLevelStart::onEnable() {
    Actions::GameFlowActions::Instance()->onLevelStarted.add(*this, &DisableOnLevelStart::DisableSelf);
}

void DisableOnLevelStart::onDisable() {
    // Instance can come back empty at this point, and the removal is then skipped.
    if (auto hub = Actions::GameFlowActions::Instance())
        hub->onLevelStarted.remove(*this, &DisableOnLevelStart::DisableSelf);
}

// Acts on the whole scene object, not just this behaviour, so the object's other components go
// inactive with it.
void DisableOnLevelStart::DisableSelf() { object().setActive(false); }

} // namespace Reusable::Utils

SCENTSTACK_REGISTER(Reusable::Utils::DisableOnLevelStart, platform::core::Behaviour, "DisableOnLevelStart")
