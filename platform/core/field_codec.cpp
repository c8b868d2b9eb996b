#include "platform/core/field_codec.h"

#include <cstdlib>

#include "platform/core/object_snapshot.h"

namespace platform::core::codec_detail {

void fault(const std::string& text) { throw FieldFault(text); }

const char* jsonKind(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
    }
}

float number(const nlohmann::json& j) {
    if (!j.is_number()) fault(std::string("expected a number, got ") + jsonKind(j));
    return j.get<float>();
}

Color color(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fault("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        fault(std::string("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\", got ") + jsonKind(j));
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldFault(std::string("expected a number, got ") + jsonKind(j[i]), "[" + std::to_string(i) + "]");
        c[i] = j[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

void parseRef(const nlohmann::json& j, std::string& id, std::string& type) {
    if (!j.is_string()) fault(std::string("expected a reference \"#id\" or \"#id/Type\", got ") + jsonKind(j));
    const std::string s = j.get<std::string>();
    if (s.size() < 2 || s[0] != '#') fault("expected a reference \"#id\" or \"#id/Type\", got \"" + s + "\"");
    // The last part may name a component type; the editing call's object paths contain slashes too.
    const size_t slash = s.rfind('/');
    id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    type = slash == std::string::npos ? "" : s.substr(slash + 1);
    if (id.empty() || (slash != std::string::npos && type.empty()))
        fault("expected a reference \"#id\" or \"#id/Type\", got \"" + s + "\"");
}

std::string parseAsset(const nlohmann::json& j, const char* kind) {
    const std::string prefix = std::string("@") + kind + "/";
    if (!j.is_string()) fault("expected an asset \"" + prefix + "name\", got " + jsonKind(j));
    const std::string s = j.get<std::string>();
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size())
        fault("expected an asset \"" + prefix + "name\", got \"" + s + "\"");
    return s.substr(prefix.size());
}

Component* findComponent(SceneObject& o, const std::string& typeName) {
    for (const auto& c : o.components())
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            if (t->name == typeName) return c.get();
    return nullptr;
}

nlohmann::json refJson(const SceneObject* o, const Component* c) { return referenceText(*o, c); }

} // namespace platform::core::codec_detail
