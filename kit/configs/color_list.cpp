/*
 * Makes the colour list available as a settings asset with one reflected field, items.
 */
#include "kit/configs/color_list.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::ColorList, platform::core::SettingsAsset, "ColorList")

void Reusable::Configs::ColorList::describe(platform::core::TypeBuilder<ColorList>& t) { SCENTSTACK_FIELDS(t, items); }
