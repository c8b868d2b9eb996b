// The input phase of a headless run: starts the input frame and feeds the script's events of
// this frame into the input state.
#pragma once

#include <optional>

#include "platform/core/engine_service.h"
#include "platform/input/input_script.h"
#include "platform/input/input_service.h"

namespace app {

class ScriptedInput : public platform::core::StageRunner {
public:
    ScriptedInput(platform::input::InputService& input, std::optional<platform::input::InputScript> script)
        : m_input(input), m_script(std::move(script)) {}
    void runStage(platform::core::Engine& engine) override;

private:
    platform::input::InputService& m_input;
    std::optional<platform::input::InputScript> m_script;
};

} // namespace app
