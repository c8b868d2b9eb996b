/*
 * Runs the operations bound to a UI element and reads a single binding from JSON. runBindings
 * resolves each target at the moment of the call, because a target that was there at loading may
 * be gone by then, and passes the operation to the engine by name. The codec rejects a binding
 * with a missing part or an empty operation name while the data is being read, and each fault
 * about a key's value carries that key's path.
 */
#include "platform/ui/binding.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/binding_codec.h"

namespace platform::ui {

namespace {

void warn(core::Component& holder, const char* field, size_t index, const std::string& fault) {
    holder.engine().log().warning("UI " + holder.typeName() + " on \"" + holder.object().path() + "\", " + field + "[" +
                                  std::to_string(index) + "]: " + fault);
}

} // namespace

void runBindings(const std::vector<Binding>& bindings, core::Component& holder, const char* field, const core::OpArg& arg) {
    core::Engine& engine = holder.engine();
    const core::Ref<core::Component> self(&holder);
    // Indexed, and re-checked each round: a bound operation may edit the list or end its holder.
    for (size_t i = 0; i < bindings.size(); ++i) {
        core::Component* target = bindings[i].target.get();
        if (!target) {
            warn(holder, field, i, "the target is missing or destroyed (operation \"" + bindings[i].operation + "\")");
            continue;
        }
        if (!engine.callOperation(*target, bindings[i].operation, arg))
            warn(holder, field, i,
                 target->typeName() + " on \"" + target->object().path() + "\" has no operation \"" + bindings[i].operation + "\"");
        // Tested before the loop condition reads `bindings` again: a list stored in the holder
        // would be gone along with it.
        if (!self.valid()) return;
    }
}

} // namespace platform::ui

namespace platform::core {

void FieldCodec<ui::Binding>::fromJson(ui::Binding& b, const nlohmann::json& j, BuildContext& ctx) {
    if (!j.is_object()) throw FieldFault(expectedFound("a binding {\"target\": \"#id/Type\", \"operation\": \"Name\"}", j));
    // Unknown keys are refused before missing ones are looked for, so a misspelt "operaton" is
    // reported by that name and not as a missing "operation".
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "operation")
            throw FieldFault("unknown key \"" + key + "\" (a binding has \"target\" and \"operation\")", JsonPath().child(key));
    if (!j.contains("target")) throw FieldFault("a binding needs a \"target\"");
    if (!j.contains("operation")) throw FieldFault("a binding needs an \"operation\"");
    const nlohmann::json& op = j.at("operation");
    // The type test must come first, as get_ref throws the JSON library's own error on a value
    // that is not a string.
    if (!op.is_string() || op.get_ref<const std::string&>().empty())
        throw FieldFault(op.is_string() ? expectedFoundText("an operation name", "an empty string") : expectedFound("an operation name", op),
                         JsonPath().child("operation"));
    if (j.at("target").is_null()) throw FieldFault("a binding needs a target, found null", JsonPath().child("target"));
    try {
        FieldCodec<Ref<Component>>::fromJson(b.target, j.at("target"), ctx);
    } catch (const FieldFault& f) {
        throw f.within("target");
    }
    // Set last, so a fault in the target leaves the previous operation name in place.
    b.operation = op.get<std::string>();
}

} // namespace platform::core
