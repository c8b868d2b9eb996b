/*
 * Serves scenes, templates, settings and materials from maps that a test fills, and offers
 * builders for the descriptions that go into them. A test composes objects and components, then
 * wraps them with makeScene or makeTemplate, which stamp the JSON paths and attach a locator, so
 * that load errors can name a place. The result is added under its own name, and a load hands back
 * a copy found by that name.
 */
#include "support/memory_asset_source.h"

namespace scentstack_test {

using namespace platform::core;

namespace {

// The auto return type makes this a copy, so whoever loads an entry can change it without touching
// the stored one, and the same name can be loaded again.
template <class Map>
auto lookUp(const Map& map, const std::string& name, const char* kind) {
    auto it = map.find(name);
    if (it == map.end()) throw LoadError(std::string("no ") + kind + " \"" + name + "\" in the test's asset source");
    return it->second;
}

// Walks the tree from the given path down, so the second child of the first object becomes
// objects[0].children[1]. It overwrites earlier paths, and must run once the tree is complete.
void assignPaths(ObjectDesc& o, const JsonPath& path) {
    o.path = path;
    for (size_t i = 0; i < o.components.size(); ++i) o.components[i].path = path.child("components").child(i);
    for (size_t i = 0; i < o.overrides.size(); ++i) o.overrides[i].path = path.child("overrides").child(i);
    for (size_t i = 0; i < o.children.size(); ++i) assignPaths(o.children[i], path.child("children").child(i));
}

} // namespace

LoadError MemoryLocator::at(const JsonPath& path, std::string fault) const {
    // No text behind it, so no line and column; the root path still shows, as "root".
    return LoadError(m_file, path, {}, std::move(fault));
}

// The key is the scene's own name, copied out before the scene is moved into the map.
void MemoryAssetSource::addScene(SceneDesc scene) {
    std::string name = scene.name;
    m_scenes[name] = std::move(scene);
}
void MemoryAssetSource::addTemplate(ObjectTemplate t) {
    std::string name = t.name;
    m_templates[name] = std::move(t);
}
void MemoryAssetSource::addSettings(SettingsDesc settings) {
    std::string name = settings.name;
    m_settings[name] = std::move(settings);
}
void MemoryAssetSource::addMaterial(Material material) {
    std::string name = material.name;
    m_materials[name] = std::move(material);
}

// Only the name works as a key here, although the parameter may be a file: the path that makeScene
// builds is not registered.
SceneDesc MemoryAssetSource::loadScene(const std::string& nameOrFile) { return lookUp(m_scenes, nameOrFile, "scene"); }
ObjectTemplate MemoryAssetSource::loadTemplate(const std::string& name) { return lookUp(m_templates, name, "template"); }
SettingsDesc MemoryAssetSource::loadSettings(const std::string& name) { return lookUp(m_settings, name, "settings asset"); }
Material MemoryAssetSource::loadMaterial(const std::string& name) { return lookUp(m_materials, name, "material"); }

ComponentDesc componentDesc(std::string type, nlohmann::json fields, bool enabled) {
    ComponentDesc c;
    c.type = std::move(type);
    c.fields = std::move(fields);
    c.enabled = enabled;
    return c;
}

ObjectDesc objectDesc(std::string id, std::string name, std::vector<ComponentDesc> components,
                      std::vector<ObjectDesc> children) {
    ObjectDesc o;
    o.id = std::move(id);
    o.name = std::move(name);
    o.components = std::move(components);
    o.children = std::move(children);
    return o;
}

// Leaves name, components and children at their defaults: an instance carries the template's name
// and its overrides.
ObjectDesc instanceDesc(std::string id, std::string templateName, std::vector<OverrideDesc> overrides) {
    ObjectDesc o;
    o.id = std::move(id);
    o.templateName = std::move(templateName);
    o.overrides = std::move(overrides);
    return o;
}

SceneDesc makeScene(std::string name, std::vector<ObjectDesc> objects) {
    SceneDesc s;
    // The file name and locator are built before name is moved into the scene, after which its
    // content is unspecified. A scene "Yard" gets "scenes/Yard.json".
    s.file = "scenes/" + name + ".json";
    s.source = std::make_shared<MemoryLocator>(s.file);
    s.name = std::move(name);
    s.objects = std::move(objects);
    for (size_t i = 0; i < s.objects.size(); ++i) assignPaths(s.objects[i], JsonPath().child("objects").child(i));
    return s;
}

ObjectTemplate makeTemplate(std::string name, ObjectDesc root) {
    ObjectTemplate t;
    t.source = std::make_shared<MemoryLocator>("templates/" + name + ".json");
    t.name = std::move(name);
    t.root = std::move(root);
    // Done after the move, on the template's own tree, with "root" as the first step of each path.
    assignPaths(t.root, JsonPath().child("root"));
    return t;
}

} // namespace scentstack_test
