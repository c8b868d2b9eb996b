#include "game/perfume_script.h"

#include "game/game_manager.h"
#include "game/player_script.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

SCENTSTACK_REGISTER(PerfumeScript, platform::core::Behaviour, "PerfumeScript")

void PerfumeScript::describe(platform::core::TypeBuilder<PerfumeScript>& t) {
    SCENTSTACK_FIELDS(t, is_picked, is_full, is_rotated, is_deposited, is_sold, is_stolen, is_entered, is_finished,
                      PerfumeObject, gameMng, PerfumeLevel, lastMultiplier, thiefHand);
    t.op("isFilling", &PerfumeScript::isFilling)
        .op("FalseAllEntered", &PerfumeScript::FalseAllEntered)
        .op("isPouring", &PerfumeScript::isPouring);
}

void PerfumeScript::onUpdate() {}
void PerfumeScript::onTriggerBegin(platform::physics::Collider&) {}
void PerfumeScript::isFilling() {}
void PerfumeScript::FalseAllEntered() {}
void PerfumeScript::isPouring() {}
PlayerScript* PerfumeScript::player() { return nullptr; }
platform::core::SceneObject* PerfumeScript::tiltPart() const { return nullptr; }
void PerfumeScript::carriedMotion(PlayerScript&) {}
void PerfumeScript::convertCustomer(platform::core::Ref<platform::core::SceneObject>) {}
