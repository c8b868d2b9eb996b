#include "kit/managers/level2_creator.h"

#include "platform/core/log.h"

namespace Reusable::Managers {

void Level2Creator::CreateLevel() {
    log().warning("Level2Creator: the level-creation logic (spawning templates, pre-computing values) belongs in CreateLevel");
}

} // namespace Reusable::Managers

SCENTSTACK_REGISTER(Reusable::Managers::Level2Creator, platform::core::Behaviour, "Level2Creator")
