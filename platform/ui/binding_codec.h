// How a UI binding is read from and written to the data files; included by the source files of
// the components that hold bindings, where their fields are described.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/ui/binding.h"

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
