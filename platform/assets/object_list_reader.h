// Reads the files of objects that scenes include ({"include": "@levels/NAME"}): the asset name
// of an include record and the object list file itself.
#pragma once

#include <string>

#include "platform/assets/json_cursor.h"
#include "platform/core/object_desc.h"

namespace platform::assets {

// The NAME of a "@levels/NAME" value; fails at the value for anything else.
std::string objectListName(const JsonCursor& value);
// {"objects": [...]}: the records in file order (the locator is left to the caller).
core::ObjectListDesc readObjectList(const JsonCursor& root, const std::string& name);

} // namespace platform::assets
