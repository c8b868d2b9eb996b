/*
 * Forwards a script's timed work to the engine's routine and delayed-call services, passing the
 * behaviour itself as the owner or target, so the behaviour must already be attached to an object,
 * through which the engine is found.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"

namespace platform::core {

const TypeInfo& Behaviour::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Behaviour";
        t.updates = false;
        // Calling staticType here builds Component's record first if need be, and the pointer
        // stays valid because that record is a function-local static.
        t.base = &Component::staticType();
        return t;
    }();
    return info;
}

RoutineId Behaviour::startRoutine(Routine routine) { return engine().routines().start(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Behaviour::stopAllRoutines() { engine().routines().stopAll(*this); }

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
    engine().delayedCalls().schedule(*this, operation, delaySeconds);
}
void Behaviour::cancelInvoke(std::string_view operation) { engine().delayedCalls().cancel(*this, operation); }
void Behaviour::cancelInvoke() { engine().delayedCalls().cancelAll(*this); }
bool Behaviour::isInvoking(std::string_view operation) const {
    return engine().delayedCalls().pending(*this, operation);
}

Log& Behaviour::log() const { return engine().log(); }
const Time& Behaviour::time() const { return engine().time(); }

} // namespace platform::core
