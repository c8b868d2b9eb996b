// The base of a scene's touch handling: blocks input for a short time after the scene starts,
// keeps a touched flag and turns the first accepted touch of the scene into the level-started
// event. Derived controllers call and extend the touch hooks; the base calls none of them.
#pragma once

#include "kit/singleton/non_persistent_singleton.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform::scene {
class Camera;
}

namespace Reusable::Interaction {

class TouchControl : public Singleton::NonPersistentSingleton<TouchControl> {
    SCENTSTACK_TYPE(TouchControl)

public:
    // Seconds after the first frame (and after each new block) during which touches are ignored.
    static constexpr float kInputBlockSeconds = 0.25f;

    // True between an accepted touch-down and the next accepted touch-up.
    bool isTouched = false;

    // Takes the main camera if none is set, starts the input block, then Setup().
    void onStart() override;

    bool interactionAllowed() const { return interactionEnabled; }

    static void describe(platform::core::TypeBuilder<TouchControl>& t);

protected:
    // Runs once on the first frame, after the input block has been started.
    virtual void Setup() {}
    // Ignored while blocked; the first accepted one of the scene raises the level-started event.
    virtual void TouchDown();
    // Ignored while blocked.
    virtual void TouchUp();

    // The camera pointer conversions go through (the base makes none).
    platform::core::Ref<platform::scene::Camera> cam;

private:
    // Starts a new block that ends with interaction enabled.
    void EnableInteraction();
    // Clears interaction at once; nothing in this game calls it.
    void DisableInteraction();
    platform::core::Routine EnableInteractionAsync();

    bool interactionEnabled = false;
    // 0 until the first accepted touch-down, then 1 for the rest of the scene.
    int touchCount = 0;
    platform::core::Wait initialDelayToPreventInput{kInputBlockSeconds};
};

} // namespace Reusable::Interaction
