// The state dump: every object of the scene in creation order with its world transform and every
// reflected field, plus what the engine's services add (stored settings, haptics, analytics) and
// the log. Its format is described in docs/state-dump.md.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace app {

nlohmann::ordered_json dumpState(platform::core::Engine& engine);

} // namespace app
