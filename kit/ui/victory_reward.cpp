/*
 * Turns elapsed time into a fraction t from 0 to 1 and writes every figure as a share of its final
 * value. Enabling resets the clock, hides the buttons and shows the zero state; updates then
 * advance t until it reaches 1, which shows the buttons and ends the work until the next enable.
 */
#include "kit/ui/victory_reward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/save/coin_bank.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text_label.h"

namespace Reusable::UI {

namespace {

// Rounds to the nearest whole number: 21 coins at t = 0.25 give 5.25, shown as 5.
int share(int value, float t) { return static_cast<int>(std::lround(static_cast<double>(value) * t)); }

} // namespace

void VictoryReward::onEnable() {
    m_time = 0.0f;
    m_done = false;
    for (const auto& button : buttons)
        if (auto* b = button.get()) b->setActive(false);
    show(0.0f);
}

void VictoryReward::onUpdate() {
    if (m_done) return;
    m_time += time().frameTime();
    // Without a positive countSeconds there is nothing to divide by, so t jumps from 0 to 1 once
    // the delay has passed.
    const float t = countSeconds > 0.0f ? std::clamp((m_time - countDelay) / countSeconds, 0.0f, 1.0f)
                                        : (m_time >= countDelay ? 1.0f : 0.0f);
    show(t);
    if (t < 1.0f) return;
    m_done = true;
    for (const auto& button : buttons)
        if (auto* b = button.get()) b->setActive(true);
}

void VictoryReward::show(float t) {
    auto bank = Save::CoinBank::Instance();
    const int delivered = bank ? bank->levelDelivered : 0;
    const int multiplier = bank ? bank->levelMultiplier : 1;
    const int coins = bank ? bank->levelCoins : 0;
    // The bottles count up over the first half, the coins over the whole; the multiplier comes in
    // with the coins, so the figures read as a sum: bottles x multiplier = coins.
    if (auto* l = deliveredText.get()) l->text = "bottles " + std::to_string(share(delivered, std::min(1.0f, t * 2.0f)));
    if (auto* l = multiplierText.get()) l->text = t > 0.5f ? "multiplier x" + std::to_string(multiplier) : "multiplier";
    if (auto* l = coinsText.get()) l->text = "+" + std::to_string(share(coins, t));
    if (auto* l = totalText.get()) {
        const int total = bank ? bank->coins : 0;
        // bank->coins is taken to include this level's coins already, so they are subtracted and
        // counted back in: 121 with 21 earned shows 100 at first, 105 at t = 0.25 and 121 at the
        // end.
        l->text = "total " + std::to_string(total - coins + share(coins, t));
    }
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::VictoryReward, platform::core::Behaviour, "VictoryReward")

void Reusable::UI::VictoryReward::describe(platform::core::TypeBuilder<VictoryReward>& t) {
    SCENTSTACK_FIELDS(t, deliveredText, multiplierText, coinsText, totalText, buttons, countDelay, countSeconds);
}
