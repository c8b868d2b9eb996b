/*
 * Gates touches behind a timed wait and announces the level start once. onStart launches a routine
 * that opens interaction when the wait ends, and the touch hooks test that flag before they act.
 */
#include "kit/interaction/touch_control.h"

#include "kit/actions/game_flow_actions.h"
#include "platform/core/type_builder.h"
#include "platform/scene/camera.h"

namespace Reusable::Interaction {

void TouchControl::onStart() {
    if (!cam) cam = platform::scene::Camera::main(scene());
    initialDelayToPreventInput = platform::core::Wait(kInputBlockSeconds);
    EnableInteraction();
    Setup();
}

void TouchControl::TouchDown() {
    if (!interactionEnabled) return;
    isTouched = true;
    if (touchCount == 0) {
        // Counted before the raise, so a handler that leads back into TouchDown cannot announce
        // the start twice.
        touchCount = 1;
        Actions::GameFlowActions::Instance()->LevelStarted();
    }
}

void TouchControl::TouchUp() {
    if (interactionEnabled) isTouched = false;
}

// Starts the wait only; touches are held back by interactionEnabled being false already, which is
// its default.
void TouchControl::EnableInteraction() { startRoutine(EnableInteractionAsync()); }

void TouchControl::DisableInteraction() { interactionEnabled = false; }

platform::core::Routine TouchControl::EnableInteractionAsync() {
    co_await initialDelayToPreventInput;
    interactionEnabled = true;
}

} // namespace Reusable::Interaction

SCENTSTACK_REGISTER(Reusable::Interaction::TouchControl, platform::core::Behaviour, "TouchControl")

void Reusable::Interaction::TouchControl::describe(platform::core::TypeBuilder<TouchControl>& t) {
    SCENTSTACK_FIELDS(t, cam, isTouched, interactionEnabled, touchCount);
}
