// The creation hook of Level3Manager: where spawning templates and pre-computing values for a
// level would go. This game switches its level object on in the run controller instead.
#pragma once

#include "kit/interfaces/i_level_creator.h"
#include "platform/core/behaviour.h"

namespace Reusable::Managers {

class Level3Creator : public platform::core::Behaviour, public Interfaces::ILevelCreator {
    SCENTSTACK_TYPE(Level3Creator)

public:
    // Writes a warning that the level-creation logic belongs here; does nothing else.
    void CreateLevel() override;

    static void describe(platform::core::TypeBuilder<Level3Creator>& t);
};

} // namespace Reusable::Managers
