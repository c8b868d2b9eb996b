/*
 * Polls the coin bank every frame and rewrites the label only when the number differs from the
 * last one handled.
 */
#include "kit/ui/coin_total_label.h"

#include <string>

#include "kit/save/coin_bank.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text_label.h"

namespace Reusable::UI {

void CoinTotalLabel::onEnable() {
    // Differs from a total of 0 too, so enabling writes the label even without a bank.
    m_shown = -1;
    onUpdate();
}

void CoinTotalLabel::onUpdate() {
    auto bank = Save::CoinBank::Instance();
    const int coins = bank ? bank->coins : 0;
    if (coins == m_shown) return;
    m_shown = coins;
    if (auto* l = label.get()) l->text = std::to_string(coins);
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::CoinTotalLabel, platform::core::Behaviour, "CoinTotalLabel")

void Reusable::UI::CoinTotalLabel::describe(platform::core::TypeBuilder<CoinTotalLabel>& t) { SCENTSTACK_FIELDS(t, label); }
