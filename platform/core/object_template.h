// A stored scene-object hierarchy that can be instantiated ("@templates/Bottle1"). Apart from the
// other asset types so that headers naming a template handle need not see the JSON library.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object_desc.h"

namespace platform::core {

// A stored scene-object hierarchy that can be instantiated.
struct ObjectTemplate {
    static constexpr const char* kAssetKind = "templates";
    std::string name;
    ObjectDesc root;
    std::shared_ptr<const SourceLocator> source;
};

} // namespace platform::core
