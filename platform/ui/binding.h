// Bindings: what a UI element calls when it fires (a button's click, a pointer area's press and
// release, a slider's change): a list of component-and-operation pairs set in the data files,
// run through each target type's registry of named operations.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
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

namespace platform::core {

template <>
struct FieldCodec<ui::Binding> {
    static constexpr bool kHasRefs = true;
    static std::string kind() { return "binding"; }
    static nlohmann::json toJson(const ui::Binding& b) {
        return {{"target", FieldCodec<Ref<Component>>::toJson(b.target)}, {"operation", b.operation}};
    }
    // Needs an object with "target" and "operation" and nothing else.
    static void fromJson(ui::Binding& b, const nlohmann::json& j, BuildContext& ctx);
    static void remap(ui::Binding& b, const RefRemap& map) { map.apply(b.target); }
    static void label(ui::Binding& b, const Component* holder, const char* field) { b.target.label(holder, field); }
};

} // namespace platform::core
