/*
 * A creation hook that builds nothing: CreateLevel only logs a warning that names the place for
 * level set-up code, and describe exposes it under that name.
 */
#include "kit/managers/level2_creator.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void Level2Creator::CreateLevel() {
    log().warning("Level2Creator: the level-creation logic (spawning templates, pre-computing values) belongs in CreateLevel");
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::Level2Creator, platform::core::Behaviour, "Level2Creator")

void Reusable::Managers::Level2Creator::describe(platform::core::TypeBuilder<Level2Creator>& t) {
    t.op("CreateLevel", &Level2Creator::CreateLevel);
}
