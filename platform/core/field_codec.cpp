/*
 * Turns JSON values into colours, numbers, object references and asset names, and writes
 * references back as text. Each parser checks the kind of value first, then its form or range, and
 * throws a FieldFault saying what was expected instead of falling back to a default. Colour arrays
 * read their channels through number and so share its range check. parseRef only splits the text;
 * finding the object is left to the caller, and findComponent then matches a type name on it.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/core/object_snapshot.h"

namespace platform::core {

namespace {

const std::string kReferenceForms = "a reference \"#id\" or \"#id/Type\"";

} // namespace

Color colorFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digit check matters because strtol below would quietly accept a sign or a space.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw FieldFault(expectedFoundText("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", "\"" + s + "\""));
        // Takes two digits at an index that counts the '#': "#FF8000" gives 1, 128/255 (about
        // 0.502) and 0, with alpha 1.
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    const std::string forms = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    if (!j.is_array()) throw FieldFault(expectedFound(forms, j));
    if (j.size() != 3 && j.size() != 4)
        throw FieldFault(expectedFoundText(forms, std::to_string(j.size()) + (j.size() == 1 ? " element" : " elements")));
    // Starting from ones gives a three-element array full alpha. Elements are neither scaled nor
    // clamped: 255 stays 255.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            c[i] = codec_detail::number(j[i]);
        } catch (const FieldFault& f) {
            throw f.within(i);
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

nlohmann::json referenceJson(const SceneObject& object, const Component* component) {
    return referenceText(object, component);
}

namespace codec_detail {

float number(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldFault(expectedFound("a number", j));
    const double value = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is refused, while 0.1 is merely rounded.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw FieldFault("number " + j.dump() + " is out of range for a float");
    return static_cast<float>(value);
}

int integer(const nlohmann::json& j) {
    if (j.is_number_float()) throw FieldFault(expectedFoundText("an integer", j.dump()));
    if (!j.is_number_integer()) throw FieldFault(expectedFound("an integer", j));
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned: read as signed, 18446744073709551615 would turn
    // into -1 and pass.
    const bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                                                : j.get<std::int64_t>() >= lowest && j.get<std::int64_t>() <= highest;
    if (!inRange)
        throw FieldFault("integer " + j.dump() + " is out of range (" + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ")");
    return static_cast<int>(j.get<std::int64_t>());
}

void parseRef(const nlohmann::json& j, std::string& id, std::string& type) {
    if (!j.is_string()) throw FieldFault(expectedFound(kReferenceForms, j));
    const std::string s = j.get<std::string>();
    if (s.size() < 2 || s[0] != '#') throw FieldFault(expectedFoundText(kReferenceForms, "\"" + s + "\""));
    // The last part may name a component type; the editing call's object paths contain slashes too.
    const size_t slash = s.rfind('/');
    // "#12/Door" gives id "12" and type "Door"; "#12" leaves the type empty. The '#' keeps the
    // slash at index 1 or later, so the length cannot wrap; "#/Door" yields an empty id and is
    // refused below.
    id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    type = slash == std::string::npos ? "" : s.substr(slash + 1);
    if (id.empty() || (slash != std::string::npos && type.empty()))
        throw FieldFault(expectedFoundText(kReferenceForms, "\"" + s + "\""));
}

std::string parseAsset(const nlohmann::json& j, const char* kind) {
    const std::string prefix = std::string("@") + kind + "/";
    const std::string expected = "an asset \"" + prefix + "name\"";
    if (!j.is_string()) throw FieldFault(expectedFound(expected, j));
    const std::string s = j.get<std::string>();
    // Searching backwards from position 0 tests only the start of the text; later slashes stay in
    // the name.
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size()) throw FieldFault(expectedFoundText(expected, "\"" + s + "\""));
    return s.substr(prefix.size());
}

// A base type's name matches a derived component too; with several matches the first in the
// object's order wins.
Component* findComponent(SceneObject& o, const std::string& typeName) {
    for (const auto& c : o.components())
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            if (t->name == typeName) return c.get();
    return nullptr;
}

} // namespace codec_detail

} // namespace platform::core
