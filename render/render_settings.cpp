/*
 * Registers the settings asset and describes its two fields, outline and outlineColor, by name.
 */
#include "render/render_settings.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(render::RenderSettings, platform::core::SettingsAsset, "RenderSettings")

void render::RenderSettings::describe(platform::core::TypeBuilder<RenderSettings>& t) {
    SCENTSTACK_FIELDS(t, outline, outlineColor);
}
