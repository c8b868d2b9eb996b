// Where the engine gets data files from (an AssetSource, implemented over the assets folder) and
// the per-process cache of the shared assets they name.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/assets_types.h"
#include "platform/core/object_desc.h"

namespace platform::core {

struct ProjectSettings {
    // Type names whose components are created first, in this order; "*" stands for every type
    // not listed (in file order), so names after it are created last.
    std::vector<std::string> creationOrder;
    // The scene list: index 0 is the start-up scene.
    std::vector<std::string> scenes;
    int targetFrameRate = 60;

    // Sort key of a component type within a scene's creation order.
    int creationRank(const std::string& typeName) const;
};

// Reads data files; every failure throws LoadError naming the file and the place.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual ProjectSettings loadProject() = 0;
    // A scene by its name in the scene list or by a file path.
    virtual SceneDesc loadScene(const std::string& nameOrFile) = 0;
    virtual ObjectTemplate loadTemplate(const std::string& name) = 0;
    virtual SettingsDesc loadSettings(const std::string& name) = 0;
    virtual Material loadMaterial(const std::string& name) = 0;
    // An object list by name (a level file); sources without them refuse every name.
    virtual ObjectListDesc loadObjectList(const std::string& name) {
        throw LoadError("no object list \"" + name + "\" in this asset source");
    }
};

class AssetDatabase {
public:
    explicit AssetDatabase(std::shared_ptr<AssetSource> source) : m_source(std::move(source)) {}

    bool hasSource() const { return m_source != nullptr; }
    AssetSource& source();

    // Each loads on first use and then returns the shared copy; throws LoadError.
    std::shared_ptr<const ObjectTemplate> objectTemplate(const std::string& name);
    std::shared_ptr<const SettingsAsset> settings(const std::string& name);
    std::shared_ptr<const Material> material(const std::string& name);
    std::shared_ptr<const Sprite> sprite(const std::string& name);

    // Registers an asset made in code (tests, built-in assets).
    void addTemplate(ObjectTemplate t);
    void addMaterial(Material m);
    void addSettings(std::string name, std::shared_ptr<SettingsAsset> asset);

    // Templates whose contents have been checked by building them once.
    bool templateValidated(const std::string& name) const { return m_validated.count(name) != 0; }
    void markTemplateValidated(const std::string& name) { m_validated.insert(name); }

private:
    std::shared_ptr<AssetSource> m_source;
    std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> m_templates;
    std::unordered_map<std::string, std::shared_ptr<const SettingsAsset>> m_settings;
    std::unordered_map<std::string, std::shared_ptr<const Material>> m_materials;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> m_sprites;
    std::unordered_set<std::string> m_validated;
    std::unordered_set<std::string> m_loading; // settings assets being built, to refuse cycles
};

} // namespace platform::core
