// The game types of the kit: each has its own saved level counter and level manager.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/enum_names.h"

namespace Reusable::Enumeration {

enum class LevelType : int32_t { LevelType_1 = 0, LevelType_2 = 1, LevelType_3 = 2 };

// Every value in increasing order: the order the saved counters are read in.
inline constexpr std::array<LevelType, 3> kAllLevelTypes{LevelType::LevelType_1, LevelType::LevelType_2,
                                                         LevelType::LevelType_3};

// The value's number (0, 1, 2): the index of its counter and the suffix of its stored key.
constexpr int levelTypeNumber(LevelType type) { return static_cast<int>(type); }

// True for the three named values; a number cast from outside may be none of them.
constexpr bool isLevelType(LevelType type) {
    return levelTypeNumber(type) >= 0 && levelTypeNumber(type) < static_cast<int>(kAllLevelTypes.size());
}

} // namespace Reusable::Enumeration

template <>
struct platform::core::EnumNames<Reusable::Enumeration::LevelType> {
    using L = Reusable::Enumeration::LevelType;
    static constexpr std::array<std::pair<L, const char*>, 3> values{{
        {L::LevelType_1, "LevelType_1"},
        {L::LevelType_2, "LevelType_2"},
        {L::LevelType_3, "LevelType_3"},
    }};
};
