/*
 * Keeps an object's named bool parameters and converts them to and from JSON. Reads and writes by
 * name go through one linear search in which the first match wins, which is why duplicate names
 * are reported on creation and after edits. Unknown names read as false, and writing one only logs
 * a warning, remembered per animator.
 */
#include "platform/scene/animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace platform::core {

// Declared ahead of the registration and describe(), since a specialisation must be declared
// before any use that would instantiate it.
template <>
struct FieldCodec<platform::scene::AnimatorBool> : PlainCodec {
    static std::string kind() { return "animator bool"; }
    static nlohmann::json toJson(const platform::scene::AnimatorBool& p);
    // Needs "name" (a non-empty string); "default" and "value" are optional bools, "value"
    // defaulting to "default". Unknown keys are refused.
    static void fromJson(platform::scene::AnimatorBool& p, const nlohmann::json& j, BuildContext& ctx);
};

} // namespace platform::core

SCENTSTACK_REGISTER(platform::scene::Animator, platform::core::Component, "Animator")

namespace platform::scene {

void Animator::describe(core::TypeBuilder<Animator>& t) { SCENTSTACK_FIELDS(t, parameters); }

// The result points into the `parameters` vector, so adding or removing entries can invalidate it.
const AnimatorBool* Animator::find(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorBool* Animator::find(std::string_view name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is sound because this animator is not const here.
    return const_cast<AnimatorBool*>(std::as_const(*this).find(name));
}

void Animator::setBool(std::string_view name, bool value) {
    if (AnimatorBool* p = find(name)) {
        p->value = value;
        return;
    }
    // Game code sets its parameters every frame; one line per missing name is enough.
    if (std::find(m_reportedUnknown.begin(), m_reportedUnknown.end(), name) != m_reportedUnknown.end()) return;
    // Stores its own copy of the name, as the view may not outlive the call.
    m_reportedUnknown.emplace_back(name);
    engine().log().warning("Animator on \"" + object().path() + "\" has no bool parameter \"" + std::string(name) + "\"");
}

bool Animator::getBool(std::string_view name) const {
    const AnimatorBool* p = find(name);
    // A missing parameter and a false one look alike here; hasParameter() tells them apart.
    return p && p->value;
}

void Animator::resetParameters() {
    for (auto& p : parameters) p.value = p.defaultValue;
}

void Animator::reportDuplicates() const {
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[j].name == parameters[i].name) {
                // Each entry is compared only with earlier ones and reported once, against the
                // first match: the same name at 0, 1 and 2 logs the pairs 0 and 1, then 0 and 2.
                engine().log().warning("Animator on \"" + object().path() + "\": parameter \"" + parameters[i].name +
                                       "\" is listed twice (entries " + std::to_string(j) + " and " + std::to_string(i) +
                                       "); the first one is used");
                break;
            }
}

} // namespace platform::scene

namespace platform::core {

nlohmann::json FieldCodec<platform::scene::AnimatorBool>::toJson(const platform::scene::AnimatorBool& p) {
    return {{"name", p.name}, {"default", p.defaultValue}, {"value", p.value}};
}

void FieldCodec<platform::scene::AnimatorBool>::fromJson(platform::scene::AnimatorBool& p, const nlohmann::json& j,
                                                         BuildContext&) {
    if (!j.is_object())
        throw FieldFault(expectedFound("{\"name\": ..., \"default\": ...}", j));
    // Parsed into a local and moved to `p` only at the end, so a fault thrown midway leaves `p` as
    // it was.
    platform::scene::AnimatorBool out;
    bool haveName = false, haveValue = false;
    for (const auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw FieldFault(v.is_string() ? expectedFoundText("a non-empty string", "an empty string") : expectedFound("a non-empty string", v),
                                 JsonPath().child("name"));
            out.name = v.get<std::string>();
            haveName = true;
        } else if (key == "default" || key == "value") {
            if (!v.is_boolean()) throw FieldFault(expectedFound("a boolean", v), JsonPath().child(key));
            (key == "default" ? out.defaultValue : out.value) = v.get<bool>();
            haveValue = haveValue || key == "value";
        } else {
            throw FieldFault("unknown key \"" + key + "\" (a parameter has \"name\", \"default\" and \"value\")");
        }
    }
    if (!haveName) throw FieldFault("a parameter needs a \"name\"");
    // Decided after the loop, so the order of the keys does not matter. A default of true with no
    // "value" starts true, while an explicit "value" of false is kept.
    if (!haveValue) out.value = out.defaultValue;
    p = std::move(out);
}

} // namespace platform::core
