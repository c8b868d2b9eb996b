// Where the engine gets data files from (an AssetSource, implemented over the assets folder) and
// the per-process cache of the shared assets they name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/assets_types.h"

namespace platform::core {

// In object_desc.h and object_template.h, which bring the JSON library; only the sources that
// read data files need them.
struct ObjectDesc;
struct ObjectListDesc;
struct ObjectTemplate;
struct SceneDesc;
struct SettingsDesc;
class SourceLocator;

struct ProjectSettings {
    // Type names whose components are created first, in this order; "*" stands for every type
    // not listed (in file order), so names after it are created last.
    std::vector<std::string> creationOrder;
    // The scene list: index 0 is the start-up scene.
    std::vector<std::string> scenes;
    int targetFrameRate = 60;
    // Places faults of the scene list in its file (null when it has none).
    std::shared_ptr<const SourceLocator> sceneList;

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
    virtual ObjectListDesc loadObjectList(const std::string& name);
    // The bytes of a file that is not a data file (a texture, a sprite, the font, the sounds file)
    // at `relativePath` ('/' between folders, never leaving the source). Throws LoadError naming
    // the file when it is missing, not a regular file, larger than `maxBytes` or unreadable;
    // sources without files refuse every path.
    virtual std::string readFile(const std::string& relativePath, std::size_t maxBytes);
    // Whether readFile would find a file at `relativePath` (it may still refuse it).
    virtual bool hasFile(const std::string& relativePath);
    // How messages name the file at `relativePath`.
    virtual std::string fileName(const std::string& relativePath) const { return relativePath; }
};

class AssetDatabase {
public:
    // How deep template instances may nest inside each other; deeper is refused as a fault of the
    // file that goes past it (most likely a template that contains itself).
    static constexpr int kMaxTemplateNesting = 16;

    explicit AssetDatabase(std::shared_ptr<AssetSource> source) : m_source(std::move(source)) {}

    bool hasSource() const { return m_source != nullptr; }
    AssetSource& source();

    // Each loads on first use and then returns the shared copy; throws LoadError. A template is
    // loaded together with every template it places, and refused when it contains itself, directly
    // or through others, whichever path (a scene, a field, a settings asset) names it.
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
    std::vector<std::string> m_templateChain;    // templates being loaded, outermost first

    void checkPlacedTemplates(const ObjectTemplate& owner, const ObjectDesc& desc);
};

} // namespace platform::core
