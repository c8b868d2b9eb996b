/*
 * Copies a scene object's state into plain structs, spells references as paths, and writes one
 * field back from JSON. pathStep, scenePath and referenceText build a path out of names;
 * ScenePathContext and findStep walk one back down to the object. The two directions must agree on
 * the order of siblings and on leaving out objects whose destruction is requested. writeField
 * hands a ScenePathContext to the field's own reader, so that references inside the value resolve
 * against the given scene.
 */
#include "platform/core/object_snapshot.h"

#include <string>

#include "platform/core/build_context.h"
#include "platform/core/json_path.h"
#include "platform/core/load_error.h"
#include "platform/core/component.h"
#include "platform/core/object_desc.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform::core {

namespace {

// Siblings may share a name (bottles made from one template): a path step names the first of them
// by its name alone and a later one as "Name[k]", k counting the earlier siblings of that name.
std::string pathStep(const SceneObject& o) {
    // Three siblings named Bottle give Bottle, Bottle[1] and Bottle[2]. Once destruction of the
    // first is requested, the other two become Bottle and Bottle[1], so a path holds only until
    // its siblings change.
    int earlier = 0;
    if (const Transform* parent = o.transform().parent()) {
        for (size_t i = 0; i < parent->childCount(); ++i) {
            const SceneObject& sibling = parent->child(i).object();
            if (&sibling == &o) break;
            if (sibling.name() == o.name() && !sibling.destroyRequested()) ++earlier;
        }
    } else {
        // Roots have no parent to count under, so their order is that of the scene's object list,
        // which resolveObject scans for the first step too.
        for (const auto& other : o.scene().objects()) {
            if (other.get() == &o) break;
            if (!other->transform().parent() && other->name() == o.name() && !other->destroyRequested()) ++earlier;
        }
    }
    return earlier == 0 ? o.name() : o.name() + "[" + std::to_string(earlier) + "]";
}

std::string scenePath(const SceneObject& o) {
    std::string p = pathStep(o);
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = pathStep(t->object()) + "/" + p;
    return p;
}

// The live object called `step` among `candidates`: the first of that name, or for "Name[k]" the
// k-th after it. A name that itself ends in "[k]" still matches as written.
template <class Each>
SceneObject* findStep(std::string_view step, Each&& candidates) {
    SceneObject* literal = nullptr;
    candidates([&](SceneObject& o) {
        if (!literal && o.name() == step) literal = &o;
    });
    if (literal) return literal;
    const size_t open = step.rfind('[');
    // An empty step has no bracket, so back() is not reached for it. The last test turns away
    // empty brackets: in "A[]" open is 1 and the size 3.
    if (open == std::string_view::npos || step.back() != ']' || open + 2 >= step.size()) return nullptr;
    const std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    // At most nine digits, since 999999999 still fits an int and std::stoi throws on a number that
    // does not.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9) return nullptr;
    int wanted = std::stoi(std::string(digits));
    const std::string_view name = step.substr(0, open);
    SceneObject* found = nullptr;
    candidates([&](SceneObject& o) {
        // The count drops only on a name match: for Bottle[2] wanted is 2, 1, then 0 at the third
        // Bottle, which is taken.
        if (!found && o.name() == name && wanted-- == 0) found = &o;
    });
    return found;
}

// Resolves the object part of a reference: a path from the scene root, as referenceText writes it.
class ScenePathContext : public BuildContext {
public:
    ScenePathContext(Scene& scene, AssetDatabase& assets) : m_scene(scene), m_assets(assets) {}
    SceneObject& resolveObject(std::string_view path) override {
        SceneObject* at = nullptr;
        size_t from = 0;
        // Each pass resolves one step, first among the roots, then among the children of the
        // object just found. For "A/B" the second pass starts at 2, finds no further slash and
        // returns B.
        while (true) {
            const size_t slash = path.find('/', from);
            const std::string_view step = path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
            if (!at) {
                at = findStep(step, [&](auto&& visit) {
                    for (const auto& o : m_scene.objects())
                        if (!o->transform().parent() && !o->destroyRequested()) visit(*o);
                });
            } else {
                const Transform& parent = at->transform();
                at = findStep(step, [&](auto&& visit) {
                    for (size_t i = 0; i < parent.childCount(); ++i)
                        if (SceneObject& c = parent.child(i).object(); !c.destroyRequested()) visit(c);
                });
            }
            // A FieldFault rather than a LoadError, because writeField catches it and adds the
            // type and field.
            if (!at) throw FieldFault("no object at \"" + std::string(path) + "\" in the scene");
            if (slash == std::string_view::npos) return *at;
            from = slash + 1;
        }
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
    // Keeps the address of the type's FieldInfo, not of anything in the component, so the snapshot
    // can outlive the component.
    for (const FieldInfo& f : fields) s.fields.push_back({&f, f.toJson(component)});
    return s;
}

ObjectSnapshot snapshotObject(const SceneObject& object) {
    ObjectSnapshot s;
    s.path = scenePath(object);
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
    std::string s = "#" + scenePath(object);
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
        throw LoadError(JsonPath().child(component.typeName()).child(std::string(field)).joined(e.subpath()).str() + ": " + e.what());
    }
}

} // namespace platform::core
