/*
 * Registers a component whose one described field is the isSprayed mark.
 */
#include "game/woman_script.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(WomanScript, platform::core::Behaviour, "WomanScript")

void WomanScript::describe(platform::core::TypeBuilder<WomanScript>& t) { SCENTSTACK_FIELDS(t, isSprayed); }
