// Rigid follow: keeps an object at a fixed offset from a target every frame, optionally at its
// own starting height. Snaps into place when edited, so it can be laid out in the inspector.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Reusable::CameraSc {

class TargetFollow : public platform::core::Behaviour {
    SCENTSTACK_TYPE(TargetFollow)

public:
    // When true, the object keeps its own first-frame world height, whatever the target's and
    // followOffset.y.
    bool keepStartingYPosition = false;
    glm::vec3 followOffset{0.0f};
    // The object whose transform is followed.
    platform::core::Ref<platform::core::SceneObject> followTarget;

    void onStart() override;
    void onUpdate() override;
    // With a target: world position = target + followOffset on all three axes.
    void onEdited() override;

    static void describe(platform::core::TypeBuilder<TargetFollow>& t);

private:
    float startingYPosition = 0.0f;
};

} // namespace Reusable::CameraSc
