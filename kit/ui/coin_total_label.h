// Shows the player's coin total (the scene's CoinBank) in a label, kept up to date as it changes.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::ui {
class TextLabel;
}

namespace Reusable::UI {

class CoinTotalLabel : public platform::core::Behaviour {
    SCENTSTACK_TYPE(CoinTotalLabel)

public:
    platform::core::Ref<platform::ui::TextLabel> label;

    void onEnable() override;
    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<CoinTotalLabel>& t);

private:
    int m_shown = -1;
};

} // namespace Reusable::UI
