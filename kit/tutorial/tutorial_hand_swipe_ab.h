// The tutorial hand: a hand model in the level that walks at constant speed along its waypoints,
// rests at the last one, then jumps back to the first and walks again, until DisableTutorial.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/frame_timer.h"
#include "platform/core/ref.h"

namespace platform::scene {
class MeshRenderer;
}

namespace Reusable::Tutorial {

class TutorialHandSwipeAB : public platform::core::Behaviour {
    SCENTSTACK_TYPE(TutorialHandSwipeAB)

public:
    // The hand has arrived when its squared distance to the target is below this.
    static constexpr float kArrivedSquaredDistance = 0.02f;

    // World units per second along the path.
    float movementSpeed = 5.0f;
    // Seconds the hand rests at the last waypoint before it starts again.
    float delayBeforeRestart = 2.5f;
    // Added to every waypoint's world position.
    glm::vec3 followOffset{0.0f};
    // The path in order; the first entry is the start.
    std::vector<platform::core::Ref<platform::core::SceneObject>> waypoints;

    // Hides the hand, then StartTutorial().
    void onStart() override;
    // Walks towards the next waypoint, or rests at the last one.
    void onUpdate() override;

    // Places the hand at the first waypoint (plus the offset), shows it and starts a walk. With
    // no waypoints it warns and changes nothing.
    void StartTutorial();
    // Stops the walk for good and switches the hand's object off.
    void DisableTutorial();

    bool moving() const { return shouldMove; }
    int targetIndex() const { return currentWaypointIndex; }

    static void describe(platform::core::TypeBuilder<TutorialHandSwipeAB>& t);

private:
    void ProcessDelayTimer();
    void SetTargetPosition();
    void MoveToTargetPosition();
    bool HasReachedTarget() const;
    bool HasReachedLastWaypoint() const;
    // Shows or hides the hand's renderer, if its object has one.
    void showHand(bool shown);

    bool shouldMove = false;
    platform::core::Ref<platform::scene::MeshRenderer> mr;
    int waypointCount = 0;
    int currentWaypointIndex = 0;
    float timer = 0.0f;
    // `timer`, summed in double so that the rest ends on the frame its length names.
    platform::core::FrameTimer m_rest;
    glm::vec3 currentTargetPosition{0.0f};
    bool m_warnedNoRenderer = false;
};

} // namespace Reusable::Tutorial
