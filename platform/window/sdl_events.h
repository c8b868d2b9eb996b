// Turns one SDL event into input-state calls: the single place where SDL's top-left window
// coordinates become the engine's bottom-left drawable pixels.
#pragma once

#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace platform::window {

// Window points to drawable pixels, y flipped: (x, y) from the top left of a window of
// `windowSize` points becomes pixels from the bottom left of a drawable of `drawableSize`.
glm::vec2 windowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize);

// Feeds `event` into `state`. Mouse events that SDL synthesises from touches are ignored (the
// touch itself drives the pointer). Game controller buttons and the left stick go to the pad
// state (a controller unplugged lets go of everything); losing the focus is reported. Returns
// true for a quit or window-close request.
bool feedEvent(const SDL_Event& event, input::InputState& state, glm::ivec2 windowSize, glm::ivec2 drawableSize);

// The engine's button for an SDL controller button, or nullopt for buttons the engine does not know.
std::optional<input::PadButton> padButtonFromSdl(int button);

// The engine's key for an SDL key, or KeyCode::None for keys the engine does not know.
input::KeyCode keyFromSdl(SDL_Keycode key);

} // namespace platform::window
