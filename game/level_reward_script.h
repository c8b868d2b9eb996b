// Keeps the won level's reward up to date after the completion: bottles still landing on the
// finish and zones lit later raise it, and the coin bank adds the difference.
#pragma once

#include "platform/core/behaviour.h"

class LevelRewardScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelRewardScript)

public:
    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<LevelRewardScript>& t);

private:
    int m_delivered = -1;
    int m_multiplier = -1;
};
