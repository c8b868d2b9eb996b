/*
 * A placeholder hook: running CreateLevel spawns and computes nothing, and just logs a warning
 * that the set-up logic for a level belongs in it.
 */
#include "kit/managers/level_creator.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace Reusable::Managers {

void LevelCreator::CreateLevel() {
    log().warning("LevelCreator: the level-creation logic (spawning templates, pre-computing values) belongs in CreateLevel");
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::LevelCreator, platform::core::Behaviour, "LevelCreator")

void Reusable::Managers::LevelCreator::describe(platform::core::TypeBuilder<LevelCreator>& t) {
    t.op("CreateLevel", &LevelCreator::CreateLevel);
}
