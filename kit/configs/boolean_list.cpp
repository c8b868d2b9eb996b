/*
 * Registers the flag list as a settings asset and describes its items for reflection.
 */
#include "kit/configs/boolean_list.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::BooleanList, platform::core::SettingsAsset, "BooleanList")

void Reusable::Configs::BooleanList::describe(platform::core::TypeBuilder<BooleanList>& t) {
    SCENTSTACK_FIELDS(t, items);
}
