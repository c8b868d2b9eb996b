/*
 * Lets a developer trigger level results without playing, by two separate routes. The N key sends
 * completion through the game-flow hub, so its ordinary listeners react as to a real win. The
 * editor switches raise events on TestActions instead, and the hub is not involved.
 */
#include "kit/ui/test_control_behaviour.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/managers/level2_manager.h"
#include "kit/managers/level3_manager.h"
#include "kit/managers/level_manager.h"
#include "kit/ui/test_actions.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"

namespace Reusable::UI {

namespace {
// A template, so that one null check and one read of levelType serve all three manager types.
template <class Manager>
void completeFor(platform::core::Ref<Manager> manager) {
    if (Manager* m = manager.get()) Actions::GameFlowActions::Instance()->LevelCompleted(m->levelType);
}
} // namespace

void TestControlBehaviour::onUpdate() {
    // Every frame: a scene without keyboard input simply has no N to press.
    auto* input = engine().findService<platform::input::InputService>();
    if (!input || !input->state().keyPressedThisFrame(platform::input::KeyCode::N)) return;
    completeFor(Managers::LevelManager::Instance());
    completeFor(Managers::Level2Manager::Instance());
    completeFor(Managers::Level3Manager::Instance());
}

void TestControlBehaviour::onEdited() {
    auto actions = TestActions::Instance();
    // This return comes before any reset, so without a TestActions instance a switch stays set.
    if (!actions) return;
    if (simulateWin) {
        // Cleared before the event is raised, so listeners find the switch already off, and it
        // resets even when nobody listens.
        simulateWin = false;
        if (!actions->onLevelCompleted.empty()) actions->onLevelCompleted.raise(Enumeration::LevelType::LevelType_1);
    }
    if (simulateFail) {
        simulateFail = false;
        if (!actions->onLevelFailed.empty()) actions->onLevelFailed.raise();
    }
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::TestControlBehaviour, platform::core::Behaviour, "TestControlBehaviour")

void Reusable::UI::TestControlBehaviour::describe(platform::core::TypeBuilder<TestControlBehaviour>& t) {
    SCENTSTACK_FIELDS(t, simulateWin, simulateFail);
    t.editorSwitch("simulateWin").editorSwitch("simulateFail");
}
