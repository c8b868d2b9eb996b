// The readers of data files address values with the core's path type, so that a fault found by a
// field decoder reaches the message with the same path the reader gave it.
#pragma once

#include "platform/core/json_path.h"

namespace platform::assets {

using core::JsonPath;

} // namespace platform::assets
