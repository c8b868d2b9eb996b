// Names for enumerations that appear in reflected fields: data files may give the name or the
// number, the state dump writes the name.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace platform::core {

// Specialise with `static constexpr std::array<std::pair<E, const char*>, N> values{...}`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

template <NamedEnum E>
const char* enumName(E value) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return nullptr;
}

template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

} // namespace platform::core
