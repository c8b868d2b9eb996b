// How an action list appears as a reflected field; included where a class holding one describes
// its fields.
#pragma once

#include <nlohmann/json.hpp>

#include "kit/actions/action_list.h"
#include "platform/core/field_codec.h"

// A handler list as a reflected field: the state dump shows who listens; data files cannot add
// handlers (listeners subscribe at run time), so only an empty list or null is accepted.
template <class... Args>
struct platform::core::FieldCodec<Reusable::Actions::ActionList<Args...>> {
    using List = Reusable::Actions::ActionList<Args...>;
    static constexpr bool kHasRefs = true;
    static std::string kind() { return "event"; }
    static nlohmann::json toJson(const List& list) {
        nlohmann::json owners = nlohmann::json::array();
        list.forEachOwner([&](const Component* c) {
            owners.push_back(c ? referenceJson(c->object(), c) : nlohmann::json());
        });
        return owners;
    }
    static void fromJson(List&, const nlohmann::json& j, BuildContext&) {
        if (j.is_null() || (j.is_array() && j.empty())) return;
        throw FieldFault("handlers are added by their listeners at run time; a data file may only give [] here");
    }
    static void remap(List&, const RefRemap&) {}
    static void label(List& list, const Component* holder, const char* field) { list.label(holder, field); }
};
