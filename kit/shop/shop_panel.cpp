/*
 * Runs the skin shop on top of the stored settings, which hold the owned and worn ids; the panel
 * keeps no copy of them and reads them again at each refresh. Both Press and refresh find a row's
 * skin through skinAt, so a row that shows nothing also sells nothing. A successful press changes
 * the settings, saves them once, hands the worn id to the SkinLook and redraws the rows.
 */
#include "kit/shop/shop_panel.h"

#include <set>
#include <string>

#include "kit/constants/player_pref_constants.h"
#include "kit/save/coin_bank.h"
#include "kit/save/save_system.h"
#include "kit/shop/skin_look.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/services/analytics_service.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace Reusable::Shop {

using Constants::PlayerPrefConstants;

namespace {

// The lists of a row's parts may be shorter than rows or hold unset entries; the null returned
// then lets refresh skip just that part of the row.
template <class T>
T* at(const std::vector<platform::core::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

} // namespace

void ShopPanel::onStart() {
    if (!catalog) {
        log().warning("ShopPanel on \"" + object().path() + "\": catalog is not set; the shop sells nothing");
        return;
    }
    // Ownership is stored by id, so two skins sharing an id would be bought together; this only
    // warns, and skinAt does the refusing.
    std::set<int> seen;
    for (const Configs::Skin& s : catalog->skins)
        if (!seen.insert(s.id).second)
            log().warning("ShopPanel: the skin list \"" + catalog.name() + "\" uses the id " + std::to_string(s.id) +
                          " more than once; only the first of them is sold");
    if (catalog->skins.size() > rows.size())
        log().warning("ShopPanel on \"" + object().path() + "\": the skin list has " + std::to_string(catalog->skins.size()) +
                      " skins and the panel " + std::to_string(rows.size()) + " rows; the rest are not shown");
    refresh();
}

const Configs::Skin* ShopPanel::skinAt(int slot) const {
    if (!catalog || slot < 0 || static_cast<size_t>(slot) >= catalog->skins.size() || static_cast<size_t>(slot) >= rows.size())
        return nullptr;
    const Configs::Skin& s = catalog->skins[static_cast<size_t>(slot)];
    // A skin counts only if looking up its id leads back to this very entry. With ids 1, 2, 1 and
    // the first match found, slot 2 gives null and refresh switches its row off.
    return catalog->find(s.id) == &s ? &s : nullptr;
}

bool ShopPanel::owns(int id) const {
    auto* service = engine().findService<platform::storage::SettingsService>();
    // Without stored settings nothing counts as owned.
    return service && PlayerPrefConstants::SKIN_OWNED_KEY.read(service->settings(), id) != 0;
}

void ShopPanel::Open() {
    if (auto* p = panel.get()) p->setActive(true);
    if (auto* m = messageLabel.get()) m->text.clear();
    // Picks up coins earned since the rows were last drawn.
    refresh();
}

void ShopPanel::Close() {
    if (auto* p = panel.get()) p->setActive(false);
}

void ShopPanel::Press(int slot) {
    const Configs::Skin* skin = skinAt(slot);
    auto* service = engine().findService<platform::storage::SettingsService>();
    if (!skin || !service) return;
    platform::storage::StoredSettings& s = service->settings();
    SkinLook* dressed = look.get();
    auto bank = Save::CoinBank::Instance();
    const int part = skinPartNumber(skin->part);
    // Each part has its own stored entry, so wearing a sleeve leaves the hand's skin as it is.
    const int wornNow = PlayerPrefConstants::SKIN_WORN_KEY.read(s, part);
    if (auto* m = messageLabel.get()) m->text.clear();

    if (!owns(skin->id)) {
        // Reached only for a skin not yet owned, so wearing one again costs nothing. Spend changes
        // nothing when it refuses, so this way out needs no save; a scene without a bank ends here
        // too.
        if (!bank || !bank->Spend(skin->price, s)) {
            if (auto* m = messageLabel.get()) m->text = "not enough coins";
            refresh();
            return;
        }
        PlayerPrefConstants::SKIN_OWNED_KEY.write(s, skin->id, 1);
        PlayerPrefConstants::SKIN_WORN_KEY.write(s, part, skin->id);
        if (auto* analytics = engine().findService<platform::services::AnalyticsService>()) {
            auto save = Save::SaveSystem::Instance();
            analytics->skinBought(save ? save->currentLevel : 0, skin->id, skin->price);
        }
    } else {
        // Pressing the skin worn takes it off; any other owned one is put on.
        PlayerPrefConstants::SKIN_WORN_KEY.write(s, part, wornNow == skin->id ? 0 : skin->id);
    }
    // One save covers the total written by Spend, the ownership and the worn id, so the coins are
    // not stored as spent without the skin.
    s.save();
    if (dressed) {
        // Read back from the settings because the press may have stored 0 instead of the skin's
        // id. The field must be set before Apply, which dresses by it.
        dressed->worn(skin->part) = PlayerPrefConstants::SKIN_WORN_KEY.read(s, part);
        dressed->Apply();
    }
    refresh();
}

void ShopPanel::refresh() {
    auto bank = Save::CoinBank::Instance();
    const int coins = bank ? bank->coins : 0;
    if (auto* l = coinsLabel.get()) l->text = std::to_string(coins);
    auto* service = engine().findService<platform::storage::SettingsService>();
    for (size_t i = 0; i < rows.size(); ++i) {
        platform::core::SceneObject* row = rows[i].get();
        if (!row) continue;
        const Configs::Skin* skin = skinAt(static_cast<int>(i));
        // A row without a skin is switched off but keeps its place, so row i still matches skin i.
        row->setActive(skin != nullptr);
        if (!skin) continue;
        const bool owned = owns(skin->id);
        const bool worn = service && PlayerPrefConstants::SKIN_WORN_KEY.read(service->settings(), skinPartNumber(skin->part)) == skin->id;
        if (auto* sw = at(rowSwatches, i)) sw->color = skin->color;
        if (auto* n = at(rowNames, i)) n->text = skin->name;
        if (auto* a = at(rowActions, i)) a->text = worn ? "worn" : owned ? "wear" : std::to_string(skin->price);
        // Worn is tested before owned, and owned before the price. With 50 coins, an unowned skin
        // at 80 gets poorColor and one at 50 gets buyColor, while an owned one gets wearColor at
        // whatever price.
        if (auto* b = at(rowButtons, i)) b->color = worn ? wornColor : owned ? wearColor : coins >= skin->price ? buyColor : poorColor;
    }
}

} // namespace Reusable::Shop

SCENTSTACK_REGISTER(Reusable::Shop::ShopPanel, platform::core::Behaviour, "ShopPanel")

void Reusable::Shop::ShopPanel::describe(platform::core::TypeBuilder<ShopPanel>& t) {
    SCENTSTACK_FIELDS(t, catalog, panel, look, coinsLabel, messageLabel, rows, rowSwatches, rowNames, rowButtons, rowActions,
                      buyColor, poorColor, wearColor, wornColor);
    t.op("Open", &ShopPanel::Open).op("Close", &ShopPanel::Close);
    // The names registered here are what the rows' buttons bind to; a ninth row would need its own
    // method and entry.
    t.op("Press0", &ShopPanel::Press0).op("Press1", &ShopPanel::Press1).op("Press2", &ShopPanel::Press2);
    t.op("Press3", &ShopPanel::Press3).op("Press4", &ShopPanel::Press4).op("Press5", &ShopPanel::Press5);
    t.op("Press6", &ShopPanel::Press6).op("Press7", &ShopPanel::Press7);
}
