// Reads object records (scene objects, template roots, template instances) into description
// structs, checking their shape; the builder checks component types and fields afterwards.
#pragma once

#include "platform/assets/json_cursor.h"
#include "platform/core/object_desc.h"

namespace platform::assets {

core::ObjectDesc readObject(const JsonCursor& record);

} // namespace platform::assets
