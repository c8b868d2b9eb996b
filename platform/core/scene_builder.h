// Turns description structs (scene files, templates) into objects of a scene, and copies live
// hierarchies. Runs no hooks: the engine runs them once the build has succeeded.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/assets_types.h"
#include "platform/core/object_desc.h"

namespace platform::core {

class Scene;
class SceneObject;
class AssetDatabase;
class Component;

class SceneBuilder {
public:
    // What a build may make, counted as objects are made, so that a small file cannot expand into
    // millions of objects: a scene with everything it includes and places, and each template
    // instance wherever it is built (in a scene, or alone at run time). Past a bound the build is
    // refused at the object that crosses it.
    struct Bounds {
        int objects;
        int components;
    };
    static constexpr Bounds kSceneBounds{50000, 200000};
    static constexpr Bounds kTemplateBounds{1000, 4000};
    // Components one object may have.
    static constexpr std::size_t kMaxComponentsPerObject = 32;

    SceneBuilder(Scene& scene, AssetDatabase& assets) : m_scene(scene), m_assets(assets) {}

    // Builds every object of the file; throws LoadError naming the file and the place.
    void buildScene(const SceneDesc& desc);
    // Builds one instance of a template under `parent` (may be null) and returns its root.
    SceneObject& buildTemplate(const ObjectTemplate& source, SceneObject* parent);
    // Copies `original` and its descendants (reflected fields only) under `parent`.
    static SceneObject& copyHierarchy(Scene& scene, const SceneObject& original, SceneObject* parent);

private:
    using IdTable = std::unordered_map<std::string, SceneObject*>;
    struct Scope {
        IdTable ownIds;
        IdTable* ids = &ownIds; // an included object list shares the including scene's table
        const SourceLocator* source = nullptr;
        // Scenes and the object lists they include may include; the chain of object lists that
        // led here refuses cycles.
        bool mayInclude = false;
        std::vector<std::string> includeChain;
        // For an included list: the scope and the record that include it, and whether the same list
        // was included before in this build (its ids then clash, through no fault of its own).
        const Scope* includedBy = nullptr;
        JsonPath includePath;
        bool includedBefore = false;
    };
    struct PendingFields {
        Component* component;
        const ComponentDesc* desc;
        Scope* scope;
    };
    struct PendingOverride {
        SceneObject* root;
        const OverrideDesc* desc;
        Scope* scope; // where "#id" values in the override resolve: the file that wrote it
    };

    SceneObject& createTree(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth);
    // One record of an object list: an include (its objects, placed here) or a tree.
    void createEntry(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth);
    void createIncluded(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth);
    void applyFields();
    void applyOverrides();
    void validateNotedTemplates();
    [[noreturn]] void fail(const Scope& scope, const JsonPath& path, std::string fault) const;
    Scope& newScope(const SourceLocator* source);
    // Counts one object about to be made from `desc`, failing past m_bounds.
    void countObject(const ObjectDesc& desc, const Scope& scope);

    Scene& m_scene;
    AssetDatabase& m_assets;
    std::vector<std::unique_ptr<Scope>> m_scopes;
    std::vector<PendingFields> m_fields;
    std::vector<PendingOverride> m_overrides;
    std::vector<std::string> m_notedTemplates;
    std::vector<std::shared_ptr<const ObjectTemplate>> m_keepAlive;
    std::vector<std::unique_ptr<ObjectListDesc>> m_includedLists;
    std::unordered_map<std::string, int> m_includeCounts; // by object list name
    // Where a bound is reported: the record that placed what crosses it.
    struct Origin {
        const Scope* scope = nullptr;
        JsonPath path;
        std::string templateName;
    };
    Bounds m_made{0, 0};
    Origin m_topRecord; // the scene's record being built
    // What the outermost template instance being built has made so far; objects -1 outside one.
    Bounds m_instanceMade{-1, 0};
    Origin m_instance;
};

} // namespace platform::core
