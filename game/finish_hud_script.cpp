/*
 * Polls the run controller and, the first time it reports the end of the lane, switches off the
 * listed elements once.
 */
#include "game/finish_hud_script.h"

#include "game/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(FinishHudScript, platform::core::Behaviour, "FinishHudScript")

void FinishHudScript::describe(platform::core::TypeBuilder<FinishHudScript>& t) { SCENTSTACK_FIELDS(t, gameMng, hud); }

void FinishHudScript::onUpdate() {
    const GameManager* gm = gameMng.get();
    // Both flags are tested because the run controller clears drag_stopper in the same step that
    // sets game_Finished.
    if (m_cleared || !gm || !(gm->drag_stopper || gm->game_Finished)) return;
    m_cleared = true;
    for (const auto& element : hud)
        if (auto* o = element.get()) o->setActive(false);
}
