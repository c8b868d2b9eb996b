// The shop's skins as a settings asset: each with a stable id (what the stored settings keep, so
// the list may be reordered or grown), a name, a price in coins, the part of the look it colours
// (the player's hand, the sleeve, or the bottles' glass) and the colour. A designer adds a skin
// by adding an entry to the file.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/assets_types.h"
#include "platform/core/color.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_codec.h"

namespace Reusable::Configs {

enum class SkinPart { Hand, Sleeve, Glass };

struct Skin {
    int id = 0;
    std::string name;
    int price = 0;
    SkinPart part = SkinPart::Hand;
    platform::core::Color color;
    bool operator==(const Skin&) const = default;
};

class SkinCatalog : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(SkinCatalog)

public:
    // In the shop's order. Ids are whole numbers from 1, each used once (0 is the default look).
    std::vector<Skin> skins;

    // The skin with `id`, or null.
    const Skin* find(int id) const;

    static void describe(platform::core::TypeBuilder<SkinCatalog>& t);
};

} // namespace Reusable::Configs

template <>
struct platform::core::EnumNames<Reusable::Configs::SkinPart> {
    using P = Reusable::Configs::SkinPart;
    static constexpr std::array<std::pair<P, const char*>, 3> values{{{P::Hand, "hand"}, {P::Sleeve, "sleeve"}, {P::Glass, "glass"}}};
};

// A skin in a data file: {"id": 3, "name": "gold glove", "price": 60, "part": "hand", "color": "#FFD700"}.
template <>
struct platform::core::FieldCodec<Reusable::Configs::Skin> : platform::core::PlainCodec {
    static std::string kind() { return "skin"; }
    static nlohmann::json toJson(const Reusable::Configs::Skin& s);
    static void fromJson(Reusable::Configs::Skin& s, const nlohmann::json& j, BuildContext& ctx);
};
