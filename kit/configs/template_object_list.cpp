/*
 * Registers the template list as a settings asset and reflects its items, which are asset
 * references.
 */
#include "kit/configs/template_object_list.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::TemplateObjectList, platform::core::SettingsAsset, "TemplateObjectList")

void Reusable::Configs::TemplateObjectList::describe(platform::core::TypeBuilder<TemplateObjectList>& t) {
    SCENTSTACK_FIELDS(t, items);
}
