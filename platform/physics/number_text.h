// Short text for numbers in the colliders' field messages ("-0.5", not "-0.500000").
#pragma once

#include <cstdio>
#include <string>

namespace platform::physics {

inline std::string numberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace platform::physics
