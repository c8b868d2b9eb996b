/*
 * Hands out shared, read-only assets by name, loading each from the asset source on first request
 * and returning the cached copy afterwards; it also holds the refusing defaults of a source and
 * the ranking of component types for creation. Templates and settings can refer to others of their
 * kind, so their loading re-enters this class, and the names in progress are kept in members to
 * catch cycles. A name enters a cache only once its load has succeeded, so a failed one is tried
 * again on the next request.
 */
#include "platform/core/asset_database.h"

#include <algorithm>

#include "platform/core/build_context.h"
#include "platform/core/object_template.h"

namespace platform::core {

ObjectListDesc AssetSource::loadObjectList(const std::string& name) {
    throw LoadError("no object list \"" + name + "\" in this asset source");
}

std::string AssetSource::readFile(const std::string& relativePath, std::size_t) {
    throw LoadError("no file \"" + relativePath + "\" in this asset source");
}

bool AssetSource::hasFile(const std::string&) { return false; }

// With the order {"A", "*", "B"}, A ranks 0, an unlisted type 1 and B 2; without "*", an unlisted
// type gets the list's size.
int ProjectSettings::creationRank(const std::string& typeName) const {
    auto it = std::find(creationOrder.begin(), creationOrder.end(), typeName);
    if (it != creationOrder.end()) return static_cast<int>(it - creationOrder.begin());
    auto star = std::find(creationOrder.begin(), creationOrder.end(), "*");
    return static_cast<int>(star - creationOrder.begin()); // unlisted types: at "*", else after all
}

// Called only on a cache miss, so registered assets can be had from a database without a source.
AssetSource& AssetDatabase::source() {
    if (!m_source) throw LoadError("no asset folder is configured");
    return *m_source;
}

std::shared_ptr<const ObjectTemplate> AssetDatabase::objectTemplate(const std::string& name) {
    if (auto it = m_templates.find(name); it != m_templates.end()) return it->second;
    auto t = std::make_shared<const ObjectTemplate>(source().loadTemplate(name));
    m_templateChain.push_back(name);
    // Pops on a throw too; a name left on the chain would make a later load look like a cycle.
    struct Pop {
        std::vector<std::string>& chain;
        ~Pop() { chain.pop_back(); }
    } pop{m_templateChain};
    checkPlacedTemplates(*t, t->root);
    m_templates.emplace(name, t);
    return t;
}

void AssetDatabase::checkPlacedTemplates(const ObjectTemplate& owner, const ObjectDesc& desc) {
    if (!desc.templateName.empty()) {
        const JsonPath at = desc.path.child("template");
        auto fail = [&](std::string fault) {
            if (owner.source) throw owner.source->at(at, std::move(fault));
            throw LoadError("", at, {}, std::move(fault));
        };
        const std::string& placed = desc.templateName;
        // A template still loading is not cached yet, so a cycle has to be caught here, before
        // objectTemplate recurses. With the chain A, B, C and C placing A, the fault reads:
        // template "A" contains itself through "B", "C".
        auto loop = std::find(m_templateChain.begin(), m_templateChain.end(), placed);
        if (loop != m_templateChain.end()) {
            std::string fault = "template \"" + placed + "\" contains itself";
            for (auto between = loop + 1; between != m_templateChain.end(); ++between)
                fault += (between == loop + 1 ? " through \"" : ", \"") + *between + "\"";
            fail(std::move(fault));
        }
        if (static_cast<int>(m_templateChain.size()) >= kMaxTemplateNesting)
            fail("templates nest more than " + std::to_string(kMaxTemplateNesting) + " deep");
        try {
            objectTemplate(placed);
        } catch (const LoadError& e) {
            // Each enclosing template wraps the fault again with its own place, so the message
            // traces the path down to the failing file.
            fail("cannot load template \"" + placed + "\": " + e.what());
        }
    }
    for (const ObjectDesc& child : desc.children) checkPlacedTemplates(owner, child);
}

std::shared_ptr<const SettingsAsset> AssetDatabase::settings(const std::string& name) {
    if (auto it = m_settings.find(name); it != m_settings.end()) return it->second;
    if (m_loading.count(name)) throw LoadError("settings asset '" + name + "' refers to itself");
    m_loading.insert(name);
    struct Unmark {
        std::unordered_set<std::string>& set;
        const std::string& key;
        ~Unmark() { set.erase(key); }
    } unmark{m_loading, name};
    SettingsDesc desc = source().loadSettings(name);
    std::unique_ptr<Reflected> built = buildSettingsAsset(desc, *this);
    // The cast is unchecked: it relies on buildSettingsAsset returning a SettingsAsset.
    std::shared_ptr<SettingsAsset> asset(static_cast<SettingsAsset*>(built.release()));
    asset->m_assetName = name;
    m_settings.emplace(name, asset);
    return asset;
}

std::shared_ptr<const Material> AssetDatabase::material(const std::string& name) {
    if (auto it = m_materials.find(name); it != m_materials.end()) return it->second;
    auto m = std::make_shared<const Material>(source().loadMaterial(name));
    m_materials.emplace(name, m);
    return m;
}

std::shared_ptr<const Sprite> AssetDatabase::sprite(const std::string& name) {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second;
    // The source is not consulted, so any name succeeds here, whether or not an image exists.
    auto s = std::make_shared<const Sprite>(Sprite{name});
    m_sprites.emplace(name, s);
    return s;
}

void AssetDatabase::addTemplate(ObjectTemplate t) {
    // Copied first, because the move empties `t` before the map is indexed. An entry of the same
    // name is replaced, while earlier holders keep the old asset.
    std::string name = t.name;
    m_templates[name] = std::make_shared<const ObjectTemplate>(std::move(t));
}

void AssetDatabase::addMaterial(Material m) {
    std::string name = m.name;
    m_materials[name] = std::make_shared<const Material>(std::move(m));
}

void AssetDatabase::addSettings(std::string name, std::shared_ptr<SettingsAsset> asset) {
    asset->m_assetName = name;
    m_settings[name] = std::move(asset);
}

} // namespace platform::core
