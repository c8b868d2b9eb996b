// The player's stack: the ordered bottles carried ahead of "Player_Hand". How a bottle joins it
// (with the scale wave that runs down the stack), how it loses bottles to obstacles, thieves and
// customers, the player's sideways speed that the bottles tilt by, and the player's own contacts.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/physics/trigger_listener.h"
#include "platform/core/ref.h"

class GameManager;

class PlayerScript : public platform::core::Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(PlayerScript)

public:
    // Where a new first bottle stands from the player (right, up, ahead), and each later one from
    // the bottle before it.
    static constexpr glm::vec3 kFirstOffset{2.45f - 0.91f, 0.4f, 3.07f};
    static constexpr glm::vec3 kNextOffset{0.0f, 0.2f, 4.0f};
    static constexpr float kRestScale = 5.0f;
    // Where a scattered bottle lands: x across the track, height, and how far ahead of itself.
    static constexpr float kScatterMinX = -3.0f;
    static constexpr float kScatterMaxX = 15.0f;
    static constexpr float kScatterY = 6.82f;
    static constexpr float kScatterMinAhead = 4.0f;
    static constexpr float kScatterMaxAhead = 20.0f;
    static constexpr float kKnockBack = 25.0f;

    platform::core::Ref<GameManager> gameMng;
    // Entry 0 is nearest the player; the last entry is the frontmost, the one picked last.
    std::vector<platform::core::Ref<platform::core::SceneObject>> stack_list;
    // The player's world x at the previous frame, and its change over the last frame (units per
    // frame, not per second).
    float location_x = 0.0f;
    float current_speed_on_x = 0.0f;
    // The player's body is inside a level-up gate or deposit trigger: those take no bottles until a
    // "falser" marker re-opens them.
    bool is_Entered = false;
    // Running totals for the run's feedback: bottles joined the stack, and bottles it lost to
    // obstacles and thieves (those scattered off with them included; a bottle a customer takes
    // is a sale, not a loss). Not part of the game's state: nothing plays differently by them.
    int picked_total = 0;
    int lost_total = 0;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(platform::physics::Collider& other) override;

    // Adds the bottle to the front of the stack (into an empty stack as a fresh first-grade
    // bottle) and sends a scale wave down the stack. `picked_rotated`: it lay tilted.
    void PickUp(platform::core::SceneObject& pickedObject, bool picked_rotated);
    // Every bottle of the stack back to rest scale, with all its tweens stopped.
    void CancelTweens();
    // The bottle hit an obstacle: it shrinks away, the bottles ahead of it scatter, the player
    // and the bottles behind it are knocked back. A bottle not in the stack only shrinks away.
    void SonicDestroyPart(platform::core::SceneObject& touchedObject);
    // The bottle was taken by a thief hand or, with `isWoman`, a customer (then it is destroyed):
    // the bottles ahead of it scatter, the player and the bottles behind it are knocked back. A
    // bottle not in the stack leaves the stack alone.
    void AfterStealing(platform::core::SceneObject& touchedObject, bool isWoman);

    // Index of `bottle` in stack_list, or -1 when it is not in the stack.
    int stackIndexOf(const platform::core::SceneObject& bottle) const;

    static void describe(platform::core::TypeBuilder<PlayerScript>& t);

    // The stack of the active "Player_Hand" in `station`'s scene, for stations that act on it; null,
    // with a warning naming the station and `without` (what it then does not do), if there is none.
    // The pointer is for use within one call.
    static PlayerScript* forStation(const platform::core::Behaviour& station, const char* without);

private:
    // A scale pulse from entry `lastIndex` down to entry 0, each entry 0.7 × WaveDuration after
    // the one ahead of it.
    void Wave(int lastIndex, float WaveDuration);
    // A hop that runs from entry `lastIndex` back to entry 0, one entry after the other.
    void WaveMoveUp(int lastIndex);
    // Throws `bottle` off ahead of itself onto the track, drawing from the scene's random source.
    void scatter(platform::core::SceneObject& bottle, bool easeOutCubic);
    // Takes every bottle ahead of entry `index` off the stack, front first, scattering each.
    void scatterAhead(size_t index, bool easeOutCubic);
    // The player and every bottle left in the stack back by kKnockBack over `seconds`.
    void knockBack(float seconds, bool quart);
    void warnNoRunController(const platform::core::SceneObject& other);

    glm::vec3 offset{0.0f};
};
