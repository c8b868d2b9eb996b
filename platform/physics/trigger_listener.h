// What a component implements to hear of its object's trigger contacts. The core's components know
// nothing of physics; a behaviour that reacts to contacts derives from this beside its base class.
#pragma once

namespace platform::physics {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // A contact began between one of this object's colliders and `other` (one of them a trigger).
    // Called after the collision step, on each active, enabled listener of the object in turn.
    virtual void onTriggerBegin(Collider& other) = 0;
};

} // namespace platform::physics
