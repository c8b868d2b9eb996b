#include "platform/core/object_snapshot.h"

#include "platform/core/build_context.h"
#include "platform/core/component.h"
#include "platform/core/object_desc.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform::core {

namespace {

// Resolves the object part of a reference: a path from the scene root, as referenceText writes it.
class ScenePathContext : public BuildContext {
public:
    ScenePathContext(Scene& scene, AssetDatabase& assets) : m_scene(scene), m_assets(assets) {}
    SceneObject& resolveObject(std::string_view path) override {
        for (const auto& o : m_scene.objects())
            if (!o->destroyRequested() && o->path() == path) return *o;
        throw FieldFault("no object at \"" + std::string(path) + "\" in the scene");
    }
    AssetDatabase& assets() override { return m_assets; }

private:
    Scene& m_scene;
    AssetDatabase& m_assets;
};

} // namespace

ComponentSnapshot snapshotComponent(const Component& component) {
    ComponentSnapshot s{component.typeName(), component.enabled(), {}};
    const auto& fields = component.type().fields;
    s.fields.reserve(fields.size());
    for (const FieldInfo& f : fields) s.fields.push_back({&f, f.toJson(component)});
    return s;
}

ObjectSnapshot snapshotObject(const SceneObject& object) {
    ObjectSnapshot s;
    s.path = object.path();
    s.name = object.name();
    s.tag = object.tag();
    s.active = object.activeSelf();
    s.activeInHierarchy = object.activeInHierarchy();
    const Transform& t = object.transform();
    s.position = t.position();
    s.rotation = t.eulerAngles();
    s.scale = t.lossyScale();
    s.components.reserve(object.components().size());
    for (const auto& c : object.components()) s.components.push_back(snapshotComponent(*c));
    return s;
}

std::string referenceText(const SceneObject& object, const Component* component) {
    std::string s = "#" + object.path();
    if (component) s += "/" + component->typeName();
    return s;
}

void writeField(Component& component, std::string_view field, const nlohmann::json& value, Scene& scene,
                AssetDatabase& assets) {
    const FieldInfo* f = component.type().findField(field);
    if (!f) throw LoadError(component.typeName() + " has no field \"" + std::string(field) + "\"");
    ScenePathContext ctx(scene, assets);
    try {
        f->fromJson(component, value, ctx);
    } catch (const FieldFault& e) {
        throw LoadError(component.typeName() + "." + std::string(field) + e.subpath() + ": " + e.what());
    }
}

} // namespace platform::core
