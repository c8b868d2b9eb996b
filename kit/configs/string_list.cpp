/*
 * Registers the string list as a settings asset and describes its items for reflection.
 */
#include "kit/configs/string_list.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::StringList, platform::core::SettingsAsset, "StringList")

void Reusable::Configs::StringList::describe(platform::core::TypeBuilder<StringList>& t) {
    SCENTSTACK_FIELDS(t, items);
}
