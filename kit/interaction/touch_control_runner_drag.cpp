/*
 * Turns pointer positions into a horizontal drag value that carries on from one touch to the next.
 * A touch-down stores where the pointer began, updates add the travel since then to the value kept
 * from the previous drag, and a release keeps the result as the next base. Input opens after a
 * timed wait, begun at start and again on each level-created event.
 */
#include "kit/interaction/touch_control_runner_drag.h"

#include <algorithm>
#include <cmath>

#include "kit/actions/game_flow_actions.h"
#include "kit/singleton/game_config_behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"
#include "platform/scene/camera.h"

namespace Reusable::Interaction {

void TouchControlRunnerDrag::onStart() {
    if (!cam) cam = platform::scene::Camera::main(scene());
    Actions::GameFlowActions::Instance()->onLevelCreated.add(*this, &TouchControlRunnerDrag::EnableInteraction);
    // Lets onDestroy leave the hub alone when onStart never ran and no handler was added.
    m_subscribed = true;
    initialDelayToPreventInput = platform::core::Wait(kInputBlockSeconds);
    EnableInteraction();
}

void TouchControlRunnerDrag::onUpdate() {
    if (interactionEnabled && isTouched) SetOffset(pointerOffset());
}

void TouchControlRunnerDrag::onDestroy() {
    if (!m_subscribed) return;
    // The hub may already be gone when the scene is torn down, so it is looked up again and
    // tested.
    if (auto hub = Actions::GameFlowActions::Instance())
        hub->onLevelCreated.remove(*this, &TouchControlRunnerDrag::EnableInteraction);
}

void TouchControlRunnerDrag::TouchDown() {
    isTouched = true;
    if (!interactionEnabled) return;
    if (touchCount == 0) {
        touchCount = 1;
        Actions::GameFlowActions::Instance()->LevelStarted();
    }
    // Later positions are measured from here, so touching down at a different spot does not make
    // the drag value jump.
    startingOffset = pointerOffset();
}

void TouchControlRunnerDrag::TouchUp() {
    isTouched = false;
    // A release while input is blocked clears the touched flag but leaves the stored base as it
    // was.
    if (interactionEnabled) lastOffset = difference;
}

void TouchControlRunnerDrag::EnableInteraction() { startRoutine(EnableInteractionAsync()); }

void TouchControlRunnerDrag::DisableInteraction() { interactionEnabled = false; }

platform::core::Routine TouchControlRunnerDrag::EnableInteractionAsync() {
    co_await initialDelayToPreventInput;
    interactionEnabled = true;
}

void TouchControlRunnerDrag::SetOffset(float offset) {
    // If the last drag ended at 0.1 and a new touch moves from -0.2 to 0.15, this gives 0.1 + 0.2
    // + 0.15 = 0.45: the old value plus the 0.35 travelled.
    difference = lastOffset - startingOffset + offset;

    // The limited value steers nothing in this game; a scene without touch settings keeps the
    // last one and says so once.
    auto config = Singleton::GameConfigBehaviour::Instance();
    const Configs::RunnerTouchConfig* touch = config ? config->runnerTouchCfg.get() : nullptr;
    if (!touch) {
        if (!m_warnedNoTouchConfig)
            log().warning("TouchControlRunnerDrag on \"" + object().path() + "\": " +
                          (config ? "GameConfigBehaviour has no runnerTouchCfg"
                                  : "the scene has no GameConfigBehaviour") +
                          "; the drag is not limited");
        m_warnedNoTouchConfig = true;
        // The drag value above is already updated, so without settings only the limited value
        // stays behind.
        return;
    }
    // The bound is a distance: a negative clamp value limits to the same range as its opposite.
    const float bound = std::abs(touch->horizontalClampValue);
    // The bound must not be negative, since std::clamp needs its lower limit no higher than its
    // upper. A difference of 0.45 with sensitivity 10 and clamp value 3 gives 4.5, limited to 3.
    // The difference itself stays unlimited, so dragging back must first undo the excess.
    m_limitedOffset = std::clamp(difference * touch->sensitivity, -bound, bound);
}

// Measured from the screen centre as a fraction of the width: a pointer at x = 810 on a screen
// 1080 wide gives 0.75 - 0.5 = 0.25, and positions left of the centre are negative.
float TouchControlRunnerDrag::pointerOffset() const {
    const auto& input = engine().service<platform::input::InputService>().state();
    // The camera covers the whole screen, so its viewport is the screen's.
    return platform::scene::Camera::screenToViewport(input.pointerPosition(), input.screenSize()).x - 0.5f;
}

} // namespace Reusable::Interaction

SCENTSTACK_REGISTER(Reusable::Interaction::TouchControlRunnerDrag, platform::core::Behaviour, "TouchControlRunnerDrag")

void Reusable::Interaction::TouchControlRunnerDrag::describe(platform::core::TypeBuilder<TouchControlRunnerDrag>& t) {
    SCENTSTACK_FIELDS(t, cam, isTouched, interactionEnabled, touchCount, startingOffset, lastOffset, difference);
    t.op("TouchDown", &TouchControlRunnerDrag::TouchDown).op("TouchUp", &TouchControlRunnerDrag::TouchUp);
}
