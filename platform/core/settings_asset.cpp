/*
 * Creates a settings asset from its description: the type is looked up by name, an instance is
 * made by its factory, and each listed field is parsed into it. Field parsers get a context that
 * refuses scene objects, because an asset belongs to no scene. Any fault along the way leaves as a
 * LoadError carrying the path of the offending entry.
 */
#include "platform/core/assets_types.h"
#include "platform/core/build_context.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"

namespace platform::core {

const TypeInfo& SettingsAsset::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "SettingsAsset";
        t.category = TypeCategory::SettingsAsset;
        return t;
    }();
    return info;
}

namespace {
class AssetOnlyContext : public BuildContext {
public:
    explicit AssetOnlyContext(AssetDatabase& assets) : m_assets(assets) {}
    SceneObject& resolveObject(std::string_view) override {
        // Thrown as a FieldFault so that the field loop below catches it and adds the position in
        // the file.
        throw FieldFault("a settings asset cannot refer to scene objects");
    }
    AssetDatabase& assets() override { return m_assets; }

private:
    AssetDatabase& m_assets;
};

[[noreturn]] void fail(const SettingsDesc& d, const JsonPath& path, std::string fault) {
    if (d.source) throw d.source->at(path, std::move(fault));
    throw LoadError("", path, {}, std::move(fault));
}
} // namespace

std::unique_ptr<Reflected> buildSettingsAsset(const SettingsDesc& desc, AssetDatabase& assets) {
    const TypeInfo* type = TypeRegistry::instance().find(desc.type);
    if (!type) fail(desc, desc.path.child("type"), "unknown settings asset type \"" + desc.type + "\"");
    // Checking the category keeps a component type, which the same registry also holds, from being
    // built as an asset.
    if (type->category != TypeCategory::SettingsAsset || !type->create)
        fail(desc, desc.path.child("type"), "\"" + desc.type + "\" is not a settings asset type");
    std::unique_ptr<Reflected> asset = type->create();
    AssetOnlyContext ctx(assets);
    // Only fields present in the description are written; the others keep the values the factory
    // gave them.
    for (const auto& [key, value] : desc.fields.items()) {
        const FieldInfo* f = type->findField(key);
        if (!f) fail(desc, desc.path.child("fields").child(key), "unknown field \"" + key + "\" of " + type->name);
        try {
            f->fromJson(*asset, value, ctx);
        } catch (const FieldFault& e) {
            fail(desc, desc.path.child("fields").child(key).joined(e.subpath()), e.what());
        }
    }
    return asset;
}

} // namespace platform::core
