// Lets key codes be reflected fields: data files name keys as input scripts do ("N", "Escape").
#pragma once

#include <string>

#include "platform/core/enum_names.h"
#include "platform/input/key_code.h"

template <>
struct platform::core::EnumNames<platform::input::KeyCode> {
    static const char* name(platform::input::KeyCode key) {
        std::string_view n = platform::input::keyName(key);
        return n.empty() ? nullptr : n.data(); // the names are literals, so the view ends in '\0'
    }
    static bool parse(std::string_view text, platform::input::KeyCode& out) {
        auto key = platform::input::keyFromName(text);
        if (key) out = *key;
        return key.has_value();
    }
    static std::string list() { return "a key name such as \"N\", \"Escape\", \"Space\", \"F1\" (see docs/input-script.md)"; }
};
