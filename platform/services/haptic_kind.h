// The vibration patterns the game asks for, and which of the two haptics front ends asked: the
// gameplay's haptics library or the platform haptic feedback.
#pragma once

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace platform::services {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, SoftImpact, Success, Warning, Failure };

// Kept apart in recordings so that a test can tell a gameplay haptic from an editor-bound one.
enum class HapticSource { Library, Platform };

} // namespace platform::services

template <>
struct platform::core::EnumNames<platform::services::HapticKind> {
    using K = platform::services::HapticKind;
    static constexpr std::array<std::pair<K, const char*>, 7> values{{
        {K::LightImpact, "LightImpact"},
        {K::MediumImpact, "MediumImpact"},
        {K::HeavyImpact, "HeavyImpact"},
        {K::SoftImpact, "SoftImpact"},
        {K::Success, "Success"},
        {K::Warning, "Warning"},
        {K::Failure, "Failure"},
    }};
};

template <>
struct platform::core::EnumNames<platform::services::HapticSource> {
    using S = platform::services::HapticSource;
    static constexpr std::array<std::pair<S, const char*>, 2> values{{
        {S::Library, "library"},
        {S::Platform, "platform"},
    }};
};
