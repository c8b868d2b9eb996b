// The runner's touch controller: the same input block and first-touch level start as
// TouchControl, plus a horizontal drag offset in viewport units that carries on from one drag to
// the next. Its TouchDown and TouchUp are bound to the screen's touch area; it moves nothing.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform::scene {
class Camera;
}

namespace Reusable::Interaction {

class TouchControlRunnerDrag : public platform::core::Behaviour {
    SCENTSTACK_TYPE(TouchControlRunnerDrag)

public:
    static constexpr float kInputBlockSeconds = 0.25f;

    // Takes the main camera if none is set, listens to the level-created event (each one starts a
    // new input block) and starts the first block.
    void onStart() override;
    // While enabled and touched, follows the pointer (see SetOffset).
    void onUpdate() override;
    // Leaves the level-created event; skipped when the hub has already gone with the scene.
    void onDestroy() override;

    // The finger goes down: touched at once; once interaction is enabled, the first accepted one
    // of the scene raises the level-started event, and each records where the drag starts.
    void TouchDown();
    // The finger comes up: untouched at once; once enabled, the drag's offset is kept for the next.
    void TouchUp();

    // The running drag offset, and the same times the touch settings' sensitivity, limited to
    // their clamp value (kept as it was while the scene has no touch settings).
    float dragOffset() const { return difference; }
    float limitedOffset() const { return m_limitedOffset; }
    bool interactionAllowed() const { return interactionEnabled; }

    static void describe(platform::core::TypeBuilder<TouchControlRunnerDrag>& t);

private:
    void EnableInteraction();
    void DisableInteraction();
    platform::core::Routine EnableInteractionAsync();
    // difference = lastOffset - startingOffset + offset: a new drag adds its own displacement to
    // what the last one left.
    void SetOffset(float offset);
    // The pointer's viewport x through `cam`, minus 0.5 (0 at the centre of the view).
    float pointerOffset() const;

    platform::core::Ref<platform::scene::Camera> cam;
    bool isTouched = false;
    bool interactionEnabled = false;
    int touchCount = 0;
    platform::core::Wait initialDelayToPreventInput{kInputBlockSeconds};
    float startingOffset = 0.0f;
    float lastOffset = 0.0f;
    float difference = 0.0f;
    float m_limitedOffset = 0.0f;
    bool m_subscribed = false;
    bool m_warnedNoTouchConfig = false;
};

} // namespace Reusable::Interaction
