// A list of strings as a settings asset: the scene loader's scene names, in rotation order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class StringList : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(StringList)

public:
    std::vector<std::string> items;

    static void describe(platform::core::TypeBuilder<StringList>& t);
};

} // namespace Reusable::Configs
