/*
 * Moves a slider towards a target progress at a fixed rate per second. SetProgress and
 * IncrementProgress change only the target; onUpdate carries the slider there over the following
 * frames. onStart has to run before items are counted, because the step per item is 0 until then.
 * The game-flow hub's completion event recolours the next-level image and leaves the target alone.
 */
#include "kit/ui/progress_bar.h"

#include <cmath>
#include <limits>

#include "kit/actions/game_flow_actions.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace Reusable::UI {

float ProgressBar::stepPerItem(int goalCount) {
    // Written out rather than left to 1.0f / 0: a bar of no items is full after any item.
    if (goalCount == 0) return std::numeric_limits<float>::infinity();
    return 1.0f / static_cast<float>(goalCount);
}

float ProgressBar::increased(float target, float step, int incrementAmount) {
    // Zero times an infinite step would be not-a-number, so a zero amount returns before the
    // multiplication.
    if (incrementAmount == 0) return target;
    const float delta = step * static_cast<float>(incrementAmount);
    // With 4 items the step is 0.25, so 2 items move a target of 0.25 to 0.75.
    const float sum = target + delta;
    return std::isnan(sum) ? delta : sum;
}

void ProgressBar::onStart() {
    // goalCount is read once here; changing it later does not alter the step.
    percentIncreasePerItem = stepPerItem(goalCount);
    slider->setValue(0.0f);
    Actions::GameFlowActions::Instance()->onLevelCompleted.add(*this, &ProgressBar::FillNextLevelBar);
    m_subscribed = true;
}

void ProgressBar::onUpdate() {
    platform::ui::Slider& bar = *slider;
    // At a fillSpeed of 0.625, a frame of 0.02 seconds adds 0.0125.
    if (bar.value() < targetProgress) bar.setValue(bar.value() + fillSpeed * time().frameTime());
}

void ProgressBar::onDestroy() {
    // An object destroyed before its onStart has no subscription to remove.
    if (!m_subscribed) return;
    if (auto hub = Actions::GameFlowActions::Instance())
        hub->onLevelCompleted.remove(*this, &ProgressBar::FillNextLevelBar);
}

void ProgressBar::SetProgress(float newProgress) { targetProgress = newProgress; }

void ProgressBar::IncrementProgress(int incrementAmount) {
    targetProgress = increased(targetProgress, percentIncreasePerItem, incrementAmount);
}

void ProgressBar::FillNextLevelBar(Enumeration::LevelType) { FillNextLevelBar(); }

void ProgressBar::FillNextLevelBar() { nextLevelBgImage->color = barForegroundColor; }

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::ProgressBar, platform::core::Behaviour, "ProgressBar")

void Reusable::UI::ProgressBar::describe(platform::core::TypeBuilder<ProgressBar>& t) {
    SCENTSTACK_FIELDS(t, goalCount, fillSpeed, displayCurrentLevel, displayNextLevel, currentLevelSprite,
                      middleBarSprite, nextLevelSprite, barBackgroundColor, barForegroundColor, backgroundImages,
                      foregroundImages, currentLevelBgImage, middleBarImage, nextLevelBgImage, slider);
    t.op("SetProgress", &ProgressBar::SetProgress).op("IncrementProgress", &ProgressBar::IncrementProgress);
}
