// Bindings: what a UI element calls when it fires (a button's click, a pointer area's press and
// release, a slider's change): a list of component-and-operation pairs set in the data files,
// run through each target type's registry of named operations.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace platform::core {
class Component;
}

namespace platform::ui {

// In a data file: {"target": "#id/Type", "operation": "TouchDown"} ("#id" alone takes the
// object's first component).
struct Binding {
    core::Ref<core::Component> target;
    std::string operation;
};

// Calls every binding of `bindings`, in order, through Engine::callOperation with `arg`. A missing
// target or an unknown operation is a warning that names `holder`'s object, its type and
// `field`; an operation that throws is logged by the engine. The remaining bindings still run,
// unless one of them destroys `holder` (or replaces its scene), which ends the list there.
void runBindings(const std::vector<Binding>& bindings, core::Component& holder, const char* field, const core::OpArg& arg = {});

} // namespace platform::ui
