/*
 * Switches its own scene object off when the game-flow hub raises onLevelFailed.
 */
#include "kit/utils/disable_on_fail.h"

#include "kit/actions/game_flow_actions.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Utils {

void DisableOnFail::onStart() {
    Actions::GameFlowActions::Instance()->onLevelFailed.add(*this, &DisableOnFail::DisableSelf);
}

void DisableOnFail::onEnable() {
    Actions::GameFlowActions::Instance()->onLevelFailed.add(*this, &DisableOnFail::DisableSelf);
}

void DisableOnFail::onDisable() {
    // The hub may be gone before this object is disabled, so it is checked here.
    if (auto hub = Actions::GameFlowActions::Instance())
        hub->onLevelFailed.remove(*this, &DisableOnFail::DisableSelf);
}

// Sets a fixed state rather than toggling, so a repeated call leaves the object off.
void DisableOnFail::DisableSelf() { object().setActive(false); }

} // namespace Reusable::Utils

SCENTSTACK_REGISTER(Reusable::Utils::DisableOnFail, platform::core::Behaviour, "DisableOnFail")
