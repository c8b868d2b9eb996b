#include "platform/ui/image.h"

SCENTSTACK_REGISTER(platform::ui::Image, platform::core::Component, "Image")

namespace platform::ui {

void Image::describe(core::TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("shape", &Image::shape)
        .field("sprite", &Image::sprite)
        .field("raycastTarget", &Image::raycastTarget);
}

} // namespace platform::ui
