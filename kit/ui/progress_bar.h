// A level progress bar: a slider that catches up at a fixed speed with a target set or raised by
// game code, and that gives the next-level image the bar's foreground colour when the level is won.
#pragma once

#include <vector>

#include "kit/enumeration/level_type.h"
#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/ref.h"

namespace platform::ui {
class Image;
class Slider;
} // namespace platform::ui

namespace Reusable::UI {

class ProgressBar : public platform::core::Behaviour {
    SCENTSTACK_TYPE(ProgressBar)

public:
    // Items that fill the bar; 0 makes every item an infinite step (the bar fills at once).
    int goalCount = 1;
    // Slider units per second by which the shown value catches up with the target.
    float fillSpeed = 0.625f;
    // The bar's look, arranged in the data files; no operation reads these.
    bool displayCurrentLevel = false;
    bool displayNextLevel = false;
    platform::core::AssetRef<platform::core::Sprite> currentLevelSprite;
    platform::core::AssetRef<platform::core::Sprite> middleBarSprite;
    platform::core::AssetRef<platform::core::Sprite> nextLevelSprite;
    platform::core::Color barBackgroundColor;
    // Given to nextLevelBgImage when the level is completed.
    platform::core::Color barForegroundColor;
    std::vector<platform::core::Ref<platform::ui::Image>> backgroundImages;
    std::vector<platform::core::Ref<platform::ui::Image>> foregroundImages;
    platform::core::Ref<platform::ui::Image> currentLevelBgImage;
    platform::core::Ref<platform::ui::Image> middleBarImage;
    platform::core::Ref<platform::ui::Image> nextLevelBgImage;
    // The displayed bar; its value is the shown progress.
    platform::core::Ref<platform::ui::Slider> slider;

    // The step per item, the slider at 0, and the recolouring on completion.
    void onStart() override;
    // Moves the slider up towards the target (never down; the last step may pass the target by
    // up to one frame's worth, which the slider's range limits).
    void onUpdate() override;
    // Leaves onLevelCompleted; skipped when the hub has already gone with the scene.
    void onDestroy() override;

    // The target becomes `newProgress`.
    void SetProgress(float newProgress);
    // The target grows by one item's step times `incrementAmount`.
    void IncrementProgress(int incrementAmount);

    // The step one item adds for a bar of `goalCount` items: 1 / goalCount, and positive infinity
    // for 0 items.
    static float stepPerItem(int goalCount);
    // `target` moved by `incrementAmount` items of `step`. A zero amount leaves it where it is,
    // and an infinite step against an infinite target of the other sign gives the new step's
    // infinity, so the result is never not-a-number.
    static float increased(float target, float step, int incrementAmount);

    float target() const { return targetProgress; }

    static void describe(platform::core::TypeBuilder<ProgressBar>& t);

private:
    void FillNextLevelBar(Enumeration::LevelType levelType);
    void FillNextLevelBar();

    float percentIncreasePerItem = 0.0f;
    float targetProgress = 0.0f;
    bool particleAssigned = false;
    bool m_subscribed = false;
};

} // namespace Reusable::UI
