/*
 * Hands one level's scene references to the shared run controller by plain assignment in onEnable,
 * so the level enabled last is the one the controller works with.
 */
#include "game/level_binding.h"

#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(LevelBinding, platform::core::Behaviour, "LevelBinding")

void LevelBinding::describe(platform::core::TypeBuilder<LevelBinding>& t) {
    SCENTSTACK_FIELDS(t, gameMng, station_1, station_2, first_perfume, multiplier_list);
}

void LevelBinding::onEnable() {
    // Returning here leaves whatever the controller already held.
    if (!gameMng) {
        log().warning("LevelBinding on \"" + object().path() + "\": gameMng is not set; the level's stations, first bottle and zones stay unknown to the run controller");
        return;
    }
    gameMng->station_1 = station_1;
    gameMng->station_2 = station_2;
    gameMng->first_perfume = first_perfume;
    gameMng->multiplier_list = multiplier_list;
}
