/*
 * Registers the image type and describes its five fields, which are plain data without behaviour
 * here.
 */
#include "platform/ui/image.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::ui::Image, platform::core::Component, "Image")

namespace platform::ui {

void Image::describe(core::TypeBuilder<Image>& t) { SCENTSTACK_FIELDS(t, color, shape, sprite, cornerRadius, raycastTarget); }

} // namespace platform::ui
