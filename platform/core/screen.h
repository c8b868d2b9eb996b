// The portrait screen's default size in pixels: the window's, and what the input state, the UI
// and the command line assume until a runner gives the real one.
#pragma once

#include <glm/vec2.hpp>

namespace platform::core {

inline constexpr glm::ivec2 kDefaultScreenSize{540, 960};

} // namespace platform::core
