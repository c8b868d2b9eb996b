// An RGBA colour with components in 0..1, as materials and UI elements hold it.
#pragma once

namespace platform::core {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

// Component-wise linear blend from `a` (t = 0) to `b` (t = 1).
inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace platform::core
