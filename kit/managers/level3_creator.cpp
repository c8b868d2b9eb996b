/*
 * A creation hook without set-up work of its own: a call to CreateLevel leaves the scene as it is
 * and logs a warning saying where that work goes.
 */
#include "kit/managers/level3_creator.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void Level3Creator::CreateLevel() {
    log().warning("Level3Creator: the level-creation logic (spawning templates, pre-computing values) belongs in CreateLevel");
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::Level3Creator, platform::core::Behaviour, "Level3Creator")

void Reusable::Managers::Level3Creator::describe(platform::core::TypeBuilder<Level3Creator>& t) {
    t.op("CreateLevel", &Level3Creator::CreateLevel);
}
