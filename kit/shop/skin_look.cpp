/*
 * Colours the player's parts by the skin ids worn. onStart reads the ids and gathers each part's
 * renderers once; after that the shop sets an id through worn and calls Apply, which reuses the
 * gathered renderers. skinPartNumber both indexes m_parts and keys the stored settings, so the
 * enum must keep hand, sleeve and glass at 0, 1 and 2.
 */
#include "kit/shop/skin_look.h"

#include "kit/constants/player_pref_constants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/storage/settings_service.h"

namespace Reusable::Shop {

using Configs::SkinPart;
using Constants::PlayerPrefConstants;

int skinPartNumber(SkinPart part) { return static_cast<int>(part); }

int& SkinLook::worn(SkinPart part) {
    switch (part) {
    case SkinPart::Hand: return wornHand;
    case SkinPart::Sleeve: return wornSleeve;
    default: return wornGlass;
    }
}

namespace {

// Walks the whole subtree, `o` included, and goes on below a match, so several objects with the
// same name are all gathered. Names must match exactly.
void collect(platform::core::SceneObject& o, const std::vector<std::string>& names,
             std::vector<platform::core::Ref<platform::scene::MeshRenderer>>& out) {
    for (const std::string& n : names)
        if (o.name() == n)
            if (auto* r = o.get<platform::scene::MeshRenderer>()) out.emplace_back(*r);
    for (size_t i = 0; i < o.transform().childCount(); ++i) collect(o.transform().child(i).object(), names, out);
}

} // namespace

void SkinLook::onStart() {
    // Without stored settings the ids keep the values the fields already have.
    if (auto* service = engine().findService<platform::storage::SettingsService>())
        for (SkinPart part : {SkinPart::Hand, SkinPart::Sleeve, SkinPart::Glass})
            worn(part) = PlayerPrefConstants::SKIN_WORN_KEY.read(service->settings(), skinPartNumber(part));
    if (auto* r = root.get()) {
        collect(*r, handParts, m_parts[0]);
        collect(*r, sleeveParts, m_parts[1]);
        collect(*r, glassParts, m_parts[2]);
    } else {
        log().warning("SkinLook on \"" + object().path() + "\": root is not set; no skin shows");
    }
    // Must come last, as it needs both the ids and the gathered renderers.
    Apply();
}

void SkinLook::Apply() {
    for (SkinPart part : {SkinPart::Hand, SkinPart::Sleeve, SkinPart::Glass}) {
        const Configs::Skin* skin = catalog ? catalog->find(worn(part)) : nullptr;
        if (skin && skin->part != part) skin = nullptr; // a stored id of another part's skin: default look
        for (const auto& ref : m_parts[static_cast<size_t>(skinPartNumber(part))]) {
            platform::scene::MeshRenderer* r = ref.get();
            // A gathered renderer may be gone by the time of a later Apply.
            if (!r) continue;
            // The default look is restored by assigning the shared material again, and only where
            // a renderer has an instance material.
            if (skin) r->setColor(skin->color);
            else if (r->hasInstanceMaterial()) r->setSharedMaterial(r->sharedMaterial());
        }
    }
}

} // namespace Reusable::Shop

SCENTSTACK_REGISTER(Reusable::Shop::SkinLook, platform::core::Behaviour, "SkinLook")

void Reusable::Shop::SkinLook::describe(platform::core::TypeBuilder<SkinLook>& t) {
    SCENTSTACK_FIELDS(t, catalog, root, handParts, sleeveParts, glassParts, wornHand, wornSleeve, wornGlass);
    t.op("Apply", &SkinLook::Apply);
}
