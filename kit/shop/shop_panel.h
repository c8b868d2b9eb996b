// The skin shop: a panel of rows, one per skin of the catalog in its order, each with the skin's
// colour, name and one button that buys it (when the coins allow), wears it, or takes it off. A
// purchase spends the coins, marks the skin owned and wears it, all in one stored-settings write.
#pragma once

#include <string>
#include <vector>

#include "kit/configs/skin_catalog.h"
#include "platform/core/asset_ref.h"
#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/ref.h"

namespace platform::ui {
class Image;
class TextLabel;
} // namespace platform::ui

namespace Reusable::Shop {

class SkinLook;

class ShopPanel : public platform::core::Behaviour {
    SCENTSTACK_TYPE(ShopPanel)

public:
    platform::core::AssetRef<Configs::SkinCatalog> catalog;
    platform::core::Ref<platform::core::SceneObject> panel;
    platform::core::Ref<SkinLook> look;
    platform::core::Ref<platform::ui::TextLabel> coinsLabel;
    // Says why a press did nothing ("not enough coins"); empty otherwise.
    platform::core::Ref<platform::ui::TextLabel> messageLabel;
    // Row i shows skin i of the catalog; rows beyond the catalog are switched off.
    std::vector<platform::core::Ref<platform::core::SceneObject>> rows;
    std::vector<platform::core::Ref<platform::ui::Image>> rowSwatches;
    std::vector<platform::core::Ref<platform::ui::TextLabel>> rowNames;
    std::vector<platform::core::Ref<platform::ui::Image>> rowButtons;
    std::vector<platform::core::Ref<platform::ui::TextLabel>> rowActions;
    platform::core::Color buyColor{0.95f, 0.7f, 0.15f, 1.0f};
    platform::core::Color poorColor{0.7f, 0.66f, 0.58f, 1.0f};
    platform::core::Color wearColor{0.2f, 0.8f, 0.3f, 1.0f};
    platform::core::Color wornColor{0.35f, 0.45f, 0.8f, 1.0f};

    void onStart() override;
    void Open();
    void Close();
    // The press of row `slot`'s button: buy, wear or take off its skin.
    void Press(int slot);
    // Each row's press, for the rows' buttons (a binding carries no argument).
    void Press0() { Press(0); }
    void Press1() { Press(1); }
    void Press2() { Press(2); }
    void Press3() { Press(3); }
    void Press4() { Press(4); }
    void Press5() { Press(5); }
    void Press6() { Press(6); }
    void Press7() { Press(7); }

    // Whether the skin `id` has been bought.
    bool owns(int id) const;

    static void describe(platform::core::TypeBuilder<ShopPanel>& t);

private:
    void refresh();
    const Configs::Skin* skinAt(int slot) const;
};

} // namespace Reusable::Shop
