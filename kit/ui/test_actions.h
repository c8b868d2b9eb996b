// A per-scene holder of two developer test events, raised by TestControlBehaviour's editor
// switches; separate from the game-flow hub so that simulated results reach only test listeners.
#pragma once

#include "kit/actions/action_list.h"
#include "kit/enumeration/level_type.h"
#include "kit/singleton/non_persistent_singleton.h"

namespace Reusable::UI {

class TestActions : public Singleton::NonPersistentSingleton<TestActions> {
    SCENTSTACK_TYPE(TestActions)

public:
    Actions::ActionList<Enumeration::LevelType> onLevelCompleted;
    Actions::ActionList<> onLevelFailed;

    static void describe(platform::core::TypeBuilder<TestActions>& t);
};

} // namespace Reusable::UI
