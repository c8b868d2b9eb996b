// How each kind of tween reads its start value and writes its property: the one place that
// knows transforms and renderers, so the system's timing code stays kind-agnostic.
#pragma once

#include "platform/tween/tween.h"

namespace platform::core {
class Log;
}

namespace platform::tween {

// Takes the start value from the target. False, with a warning in `log`, when the target lacks
// the property (a colour tween without a MeshRenderer) or the tween cannot run (a zero axis).
bool captureStart(Tween& t, core::Log& log);

// Writes the property at `eased` progress (0 the start value, 1 the target, both exact). Sets
// `reported` to what the update callback receives. False when the property has gone (the
// renderer was removed), after which the tween ends quietly.
bool applyTween(Tween& t, float eased, float& reported);

} // namespace platform::tween
