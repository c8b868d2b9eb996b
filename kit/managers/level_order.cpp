/*
 * Registers LevelOrder as a behaviour and exposes its two lists as fields for others to read.
 */
#include "kit/managers/level_order.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Managers::LevelOrder, platform::core::Behaviour, "LevelOrder")

void Reusable::Managers::LevelOrder::describe(platform::core::TypeBuilder<LevelOrder>& t) {
    SCENTSTACK_FIELDS(t, levels, repeatLevels);
}
