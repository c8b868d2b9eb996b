// Base of the game's and the kit's scripts: a component with timed routines, delayed calls by
// operation name, and short ways to the engine's services.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform::core {

class Log;
class Time;

using RoutineId = uint64_t;

class Behaviour : public Component {
    SCENTSTACK_TYPE(Behaviour)

public:
    // Runs `routine` at once up to its first wait; it then resumes in the routine phase of the
    // frames after. It ends when it returns, when stopped, or when this behaviour is destroyed or
    // its object deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls the named operation of this behaviour after `delaySeconds` (at the earliest on the
    // next frame). Unknown names are reported in the log and ignored.
    void invoke(std::string_view operation, float delaySeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    Log& log() const;
    const Time& time() const;
};

} // namespace platform::core
