// A list of colours as a settings asset: the tints the shared-material colour changer steps through.
#pragma once

#include <vector>

#include "platform/core/assets_types.h"
#include "platform/core/color.h"

namespace Reusable::Configs {

class ColorList : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(ColorList)

public:
    std::vector<platform::core::Color> items;

    static void describe(platform::core::TypeBuilder<ColorList>& t);
};

} // namespace Reusable::Configs
