#include "game/player_script.h"

#include "game/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

SCENTSTACK_REGISTER(PlayerScript, platform::core::Behaviour, "PlayerScript")

void PlayerScript::describe(platform::core::TypeBuilder<PlayerScript>& t) {
    SCENTSTACK_FIELDS(t, gameMng, stack_list, location_x, current_speed_on_x, is_Entered);
    t.op("CancelTweens", &PlayerScript::CancelTweens);
}

void PlayerScript::onStart() {}
void PlayerScript::onUpdate() {}
void PlayerScript::onTriggerBegin(platform::physics::Collider&) {}
void PlayerScript::PickUp(platform::core::SceneObject&, bool) {}
void PlayerScript::CancelTweens() {}
void PlayerScript::SonicDestroyPart(platform::core::SceneObject&) {}
void PlayerScript::AfterStealing(platform::core::SceneObject&, bool) {}
int PlayerScript::stackIndexOf(const platform::core::SceneObject& bottle) const {
    for (size_t i = 0; i < stack_list.size(); ++i)
        if (stack_list[i].get() == &bottle) return static_cast<int>(i);
    return -1;
}
void PlayerScript::Wave(int, float) {}
void PlayerScript::WaveMoveUp(int) {}
void PlayerScript::scatter(platform::core::SceneObject&, bool) {}
void PlayerScript::scatterAhead(size_t, bool) {}
void PlayerScript::knockBack(float, bool) {}
