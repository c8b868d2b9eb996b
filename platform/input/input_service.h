// The input state as an engine service: what behaviours read of the pointer, touches and keys,
// fed by the runner in the input phase of each frame.
#pragma once

#include "platform/core/engine_service.h"
#include "platform/input/input_state.h"

namespace platform::input {

class InputService : public core::EngineService {
public:
    InputState& state() { return m_state; }
    const InputState& state() const { return m_state; }

private:
    InputState m_state;
};

} // namespace platform::input
