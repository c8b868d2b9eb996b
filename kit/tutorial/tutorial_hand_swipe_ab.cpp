/*
 * Works as a small per-frame state machine: shouldMove gates every update, and
 * currentWaypointIndex tells walking from resting. While the index is below waypointCount, an
 * update first refreshes the target, perhaps advancing the index, and then moves the hand; once
 * the two are equal, updates only add to the rest timer. StartTutorial resets position, index and
 * timer together, so it serves the first walk and each repeat.
 */
#include "kit/tutorial/tutorial_hand_swipe_ab.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/mesh_renderer.h"

namespace Reusable::Tutorial {

void TutorialHandSwipeAB::onStart() {
    // Fetched before the first showHand, which would otherwise warn about a missing renderer.
    mr = object().get<platform::scene::MeshRenderer>();
    showHand(false);
    shouldMove = false;
    StartTutorial();
}

void TutorialHandSwipeAB::StartTutorial() {
    if (waypoints.empty()) {
        log().warning("Please provide waypoints to TutorialHand!");
        return;
    }
    transform().setPosition(waypoints.front()->transform().position() + followOffset);
    waypointCount = static_cast<int>(waypoints.size());
    // The hand already stands at entry 0, so it heads for entry 1. With a single waypoint the
    // index equals the count at once, and the hand only rests and restarts.
    currentWaypointIndex = 1;
    m_rest.set(timer, 0.0);
    shouldMove = true;
    showHand(true);
}

void TutorialHandSwipeAB::DisableTutorial() {
    shouldMove = false;
    object().setActive(false);
}

void TutorialHandSwipeAB::onUpdate() {
    if (!shouldMove) return;
    if (HasReachedLastWaypoint()) {
        ProcessDelayTimer();
        return;
    }
    SetTargetPosition();
    MoveToTargetPosition();
}

void TutorialHandSwipeAB::ProcessDelayTimer() {
    m_rest.add(timer, time().frameSeconds());
    if (m_rest.atOrAbove(timer, delayBeforeRestart)) StartTutorial();
}

void TutorialHandSwipeAB::SetTargetPosition() {
    // Read every frame, so a moving waypoint is followed.
    currentTargetPosition = waypoints[static_cast<size_t>(currentWaypointIndex)]->transform().position();
    // Being within about 0.14 units (the square root of 0.02) counts as arrival, so the hand turns
    // slightly before each waypoint.
    if (!HasReachedTarget()) return;
    ++currentWaypointIndex;
    if (currentWaypointIndex < waypointCount)
        currentTargetPosition = waypoints[static_cast<size_t>(currentWaypointIndex)]->transform().position();
}

void TutorialHandSwipeAB::MoveToTargetPosition() {
    // SetTargetPosition may just have stepped past the last entry; the hand then stays put and the
    // rest starts on the next update.
    if (currentWaypointIndex == waypointCount) return;
    const glm::vec3 here = transform().position();
    const glm::vec3 to = currentTargetPosition + followOffset - here;
    const float distance = glm::length(to);
    const float step = movementSpeed * time().frameTime();
    // A step that would overshoot lands on the target: at speed 5 and a 0.1 s frame the step is
    // 0.5, so a remaining 0.3 is covered whole.
    transform().setPosition(distance <= step || distance == 0.0f ? here + to : here + to * (step / distance));
}

bool TutorialHandSwipeAB::HasReachedTarget() const {
    const glm::vec3 d = transform().position() - (currentTargetPosition + followOffset);
    return glm::dot(d, d) < kArrivedSquaredDistance;
}

bool TutorialHandSwipeAB::HasReachedLastWaypoint() const { return currentWaypointIndex == waypointCount; }

void TutorialHandSwipeAB::showHand(bool shown) {
    if (platform::scene::MeshRenderer* renderer = mr.get()) {
        renderer->setEnabled(shown);
        return;
    }
    if (!m_warnedNoRenderer)
        log().warning("TutorialHandSwipeAB on \"" + object().path() + "\": the hand has no MeshRenderer to show or hide");
    m_warnedNoRenderer = true;
}

} // namespace Reusable::Tutorial

SCENTSTACK_REGISTER(Reusable::Tutorial::TutorialHandSwipeAB, platform::core::Behaviour, "TutorialHandSwipeAB")

void Reusable::Tutorial::TutorialHandSwipeAB::describe(platform::core::TypeBuilder<TutorialHandSwipeAB>& t) {
    SCENTSTACK_FIELDS(t, movementSpeed, delayBeforeRestart, followOffset, waypoints);
    t.op("StartTutorial", &TutorialHandSwipeAB::StartTutorial).op("DisableTutorial", &TutorialHandSwipeAB::DisableTutorial);
}
