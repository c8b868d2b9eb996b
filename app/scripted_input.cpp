#include "app/scripted_input.h"

#include "platform/core/engine.h"

namespace app {

void ScriptedInput::runStage(platform::core::Engine& engine) {
    auto& state = m_input.state();
    state.beginFrame();
    // Script frames count from 0; the engine's frame counter starts at 1.
    if (m_script) m_script->feed(static_cast<int>(engine.time().frameCount() - 1), state);
}

} // namespace app
