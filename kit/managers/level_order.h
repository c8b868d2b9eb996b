// The play order of a game scene's levels, as the list of levels (assets/levels/LevelList.json)
// gives it: the level objects in order and which of them repeat after the last. The level
// manager chooses a position in it; the run controller switches that level object on.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace Reusable::Managers {

class LevelOrder : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelOrder)

public:
    // The level objects, in play order.
    std::vector<platform::core::Ref<platform::core::SceneObject>> levels;
    // Positions in `levels` that play, in this order and over again, once every level has played.
    std::vector<int> repeatLevels;

    static void describe(platform::core::TypeBuilder<LevelOrder>& t);
};

} // namespace Reusable::Managers
