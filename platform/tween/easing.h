// Easing curves for tweens: pure functions from progress t in 0..1 to eased progress, with
// f(0) = 0 and f(1) = 1, after Robert Penner's equations; plus the names data files use for them.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "platform/core/det_math.h"

namespace platform::tween {

// Each curve expects t in 0..1; ease() clamps, so callers that can overshoot go through it.
inline float linear(float t) { return t; }

// Four parabolic arcs whose peaks touch 1 at t = 1/2.75 and 2/2.75 (and nearly at 2.5/2.75).
inline float easeOutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

inline float easeInBounce(float t) { return 1.0f - easeOutBounce(1.0f - t); }

inline float easeInOutBounce(float t) {
    return t < 0.5f ? (1.0f - easeOutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + easeOutBounce(2.0f * t - 1.0f)) * 0.5f;
}

inline float easeOutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}

inline float easeOutQuart(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}

// The plain formula stops at 1 - 2^-10 at t = 1; the special case makes the tween land exactly.
inline float easeOutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - core::detmath::exp2(-10.0f * t); }

inline float easeInOutSine(float t) { return -(core::detmath::cos(std::numbers::pi_v<float> * t) - 1.0f) * 0.5f; }

enum class Ease { Linear, InBounce, OutBounce, InOutBounce, OutCubic, OutQuart, OutExpo, InOutSine };

// Every Ease value in declaration order (for the reflection's choice lists and for tests).
inline constexpr std::array<Ease, 8> kAllEases = {Ease::Linear,   Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
                                                  Ease::OutCubic, Ease::OutQuart, Ease::OutExpo,   Ease::InOutSine};

// `curve` at t, with t clamped to 0..1 first (NaN counts as 0), so the ends are always exact.
inline float ease(Ease curve, float t) {
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    switch (curve) {
    case Ease::Linear: return linear(t);
    case Ease::InBounce: return easeInBounce(t);
    case Ease::OutBounce: return easeOutBounce(t);
    case Ease::InOutBounce: return easeInOutBounce(t);
    case Ease::OutCubic: return easeOutCubic(t);
    case Ease::OutQuart: return easeOutQuart(t);
    case Ease::OutExpo: return easeOutExpo(t);
    case Ease::InOutSine: return easeInOutSine(t);
    }
    return t;
}

// The data-file name of `curve` ("Linear", "InBounce", ...): the enumerator's own name. An
// empty view for a value outside the enum.
inline constexpr std::string_view easeName(Ease curve) {
    switch (curve) {
    case Ease::Linear: return "Linear";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    case Ease::OutCubic: return "OutCubic";
    case Ease::OutQuart: return "OutQuart";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutSine: return "InOutSine";
    }
    return {};
}

// The curve named `name` (exact, case-sensitive), or nullopt.
inline constexpr std::optional<Ease> easeFromName(std::string_view name) {
    for (Ease curve : kAllEases)
        if (easeName(curve) == name) return curve;
    return std::nullopt;
}

} // namespace platform::tween
