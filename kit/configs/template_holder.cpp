/*
 * Registers the template holder as a settings asset and reflects its reference to the win effect.
 */
#include "kit/configs/template_holder.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::TemplateHolder, platform::core::SettingsAsset, "TemplateHolder")

void Reusable::Configs::TemplateHolder::describe(platform::core::TypeBuilder<TemplateHolder>& t) {
    SCENTSTACK_FIELDS(t, winParticle);
}
