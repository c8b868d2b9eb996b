/*
 * Registers LevelHint and its two fields, so scene data can fill them.
 */
#include "game/level_hint.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(LevelHint, platform::core::Behaviour, "LevelHint")

void LevelHint::describe(platform::core::TypeBuilder<LevelHint>& t) { SCENTSTACK_FIELDS(t, text, key); }
