// A list of flags as a settings asset: which of the scene loader's scenes take part in the rotation.
#pragma once

#include <vector>

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class BooleanList : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(BooleanList)

public:
    std::vector<bool> items;

    static void describe(platform::core::TypeBuilder<BooleanList>& t);
};

} // namespace Reusable::Configs
