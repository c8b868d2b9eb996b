/*
 * Registers the level entry as a settings asset whose one reflected field is levelIndex.
 */
#include "kit/configs/level_type1.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::LevelType1, platform::core::SettingsAsset, "LevelType1")

void Reusable::Configs::LevelType1::describe(platform::core::TypeBuilder<LevelType1>& t) {
    SCENTSTACK_FIELDS(t, levelIndex);
}
