/*
 * Reads and writes one shop skin as a JSON object and looks skins up by id. Reading is strict: the
 * key set is checked first, then each value is decoded through its own codec, then the ranges are
 * checked, and a failure at any stage throws FieldFault.
 */
#include "kit/configs/skin_catalog.h"

#include <set>

#include "platform/core/type_builder.h"

using Reusable::Configs::Skin;
using Reusable::Configs::SkinCatalog;

nlohmann::json platform::core::FieldCodec<Skin>::toJson(const Skin& s) {
    return {{"id", s.id},
            {"name", s.name},
            {"price", s.price},
            {"part", FieldCodec<Reusable::Configs::SkinPart>::toJson(s.part)},
            {"color", FieldCodec<Color>::toJson(s.color)}};
}

void platform::core::FieldCodec<Skin>::fromJson(Skin& s, const nlohmann::json& j, BuildContext& ctx) {
    if (!j.is_object()) throw FieldFault("a skin is an object with \"id\", \"name\", \"price\", \"part\" and \"color\"");
    for (const auto& [key, value] : j.items())
        if (key != "id" && key != "name" && key != "price" && key != "part" && key != "color")
            throw FieldFault("a skin has no field \"" + key + "\"");
    for (const char* key : {"id", "name", "price", "part", "color"})
        if (!j.contains(key)) throw FieldFault("the skin has no \"" + std::string(key) + "\"");
    // Decoding goes into a local copy, so a fault part-way leaves the caller's skin as it was.
    Skin read;
    auto field = [&](const char* key, auto& target) {
        try {
            FieldCodec<std::decay_t<decltype(target)>>::fromJson(target, j.at(key), ctx);
        } catch (const FieldFault& e) {
            // Puts the key in front of the inner fault, so the message says which of the five
            // values was rejected.
            throw FieldFault(std::string("\"") + key + "\": " + e.what());
        }
    };
    field("id", read.id);
    field("name", read.name);
    field("price", read.price);
    field("part", read.part);
    field("color", read.color);
    if (read.id < 1) throw FieldFault("\"id\": a skin's id is a whole number from 1 (0 is the default look)");
    if (read.price < 0) throw FieldFault("\"price\": a price is 0 or more");
    s = read;
}

// Linear search in shop order; if an id is repeated, the first entry wins. The pointer aims into
// the skins vector, so changing that list can leave it dangling.
const Skin* SkinCatalog::find(int id) const {
    for (const Skin& s : skins)
        if (s.id == id) return &s;
    return nullptr;
}

SCENTSTACK_REGISTER(Reusable::Configs::SkinCatalog, platform::core::SettingsAsset, "SkinCatalog")

void Reusable::Configs::SkinCatalog::describe(platform::core::TypeBuilder<SkinCatalog>& t) { SCENTSTACK_FIELDS(t, skins); }
