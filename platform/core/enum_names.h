// Names for enumerations that appear in reflected fields: data files may give the name or the
// number, the state dump writes the name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace platform::core {

// Specialise with either `static constexpr std::array<std::pair<E, const char*>, N> values{...}`
// or, for enumerations whose names live elsewhere, the three functions
// `static const char* name(E)`, `static bool parse(std::string_view, E&)`, `static std::string list()`.
template <class E>
struct EnumNames;

template <class E>
concept EnumWithTable = std::is_enum_v<E> && requires { EnumNames<E>::values; };
template <class E>
concept EnumWithFunctions = std::is_enum_v<E> && requires(E e, std::string_view s) {
    EnumNames<E>::name(e);
    EnumNames<E>::parse(s, e);
    EnumNames<E>::list();
};
template <class E>
concept NamedEnum = EnumWithTable<E> || EnumWithFunctions<E>;

// The name of `value`, or null for a value without one.
template <NamedEnum E>
const char* enumName(E value) {
    if constexpr (EnumWithFunctions<E>) {
        return EnumNames<E>::name(value);
    } else {
        for (const auto& [v, n] : EnumNames<E>::values)
            if (v == value) return n;
        return nullptr;
    }
}

template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    if constexpr (EnumWithFunctions<E>) {
        return EnumNames<E>::parse(name, out);
    } else {
        for (const auto& [v, n] : EnumNames<E>::values)
            if (name == n) {
                out = v;
                return true;
            }
        return false;
    }
}

// Every name, comma-separated, for messages.
template <NamedEnum E>
std::string enumNameList() {
    if constexpr (EnumWithFunctions<E>) {
        return EnumNames<E>::list();
    } else {
        std::string names;
        for (const auto& [v, n] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
        return names;
    }
}

} // namespace platform::core
