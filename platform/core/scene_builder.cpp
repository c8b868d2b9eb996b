/*
 * Builds in two phases: first the tree of objects with bare components, then the values that go
 * into their fields. The tree phase recurses through records, templates and included lists, files
 * ids in a scope per file, and queues fields and overrides instead of applying them. Once the
 * objects exist, the queues are drained in order, fields before overrides, so a value may refer to
 * an object declared later and an override wins over what the template wrote. Templates named by
 * those values are test-built last. Copying a live hierarchy follows the same idea: duplicate
 * first, redirect references afterwards.
 */
#include "platform/core/scene_builder.h"

#include <algorithm>

#include "platform/core/asset_database.h"
#include "platform/core/build_context.h"
#include "platform/core/engine.h"
#include "platform/core/object_template.h"
#include "platform/core/ref_remap.h"
#include "platform/core/rotation.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"

namespace platform::core {

namespace {

constexpr int kMaxTemplateDepth = AssetDatabase::kMaxTemplateNesting;

// Connects a field's JSON reader to the scope its value was written in. It holds references, so it
// must not outlive the id table or the builder; it is made on the stack for one record at a time.
class ScopeContext : public BuildContext {
public:
    ScopeContext(const std::unordered_map<std::string, SceneObject*>& ids, AssetDatabase& assets,
                 std::vector<std::string>& noted)
        : m_ids(ids), m_assets(assets), m_noted(noted) {}
    SceneObject& resolveObject(std::string_view id) override {
        auto it = m_ids.find(std::string(id));
        if (it == m_ids.end()) throw FieldFault("no object with id \"" + std::string(id) + "\" in this file");
        return *it->second;
    }
    AssetDatabase& assets() override { return m_assets; }
    void noteTemplate(const std::string& name) override { m_noted.push_back(name); }

private:
    const std::unordered_map<std::string, SceneObject*>& m_ids;
    AssetDatabase& m_assets;
    std::vector<std::string>& m_noted;
};

// For field "points" with subpath [2], the result is the component's path followed by fields,
// points and [2], so the fault lands on the element and not on the whole component.
JsonPath fieldPath(const JsonPath& componentPath, const std::string& field, const JsonPath& subpath = {}) {
    return componentPath.child("fields").child(field).joined(subpath);
}

} // namespace

// Scopes are held by pointer because queued work and inner scopes keep their addresses while the
// vector grows. A scope's ids also points into the scope itself by default, so moving one would
// leave that pointer dangling.
SceneBuilder::Scope& SceneBuilder::newScope(const SourceLocator* source) {
    m_scopes.push_back(std::make_unique<Scope>());
    m_scopes.back()->source = source;
    return *m_scopes.back();
}

void SceneBuilder::fail(const Scope& scope, const JsonPath& path, std::string fault) const {
    if (scope.source) throw scope.source->at(path, std::move(fault));
    throw LoadError("", path, {}, std::move(fault));
}

namespace {
// An origin with a template name is one template instance; without a name it is a scene record,
// whose total also covers object lists.
std::string why(const auto& origin) {
    return origin.templateName.empty() ? ", counting what its templates and object lists make"
                                       : ", counting the templates it places";
}
} // namespace

// Runs before the object is created, so nothing past a bound enters the scene. A record that
// places a template is not counted itself; the objects of the template are.
void SceneBuilder::countObject(const ObjectDesc& desc, const Scope& scope) {
    if (desc.components.size() > kMaxComponentsPerObject)
        fail(scope, desc.path.child("components"),
             std::to_string(desc.components.size()) + " components, more than the " +
                 std::to_string(kMaxComponentsPerObject) + " an object may have");
    const int components = static_cast<int>(desc.components.size());
    // The fault is reported at the record that started the expansion when one is known, since the
    // object that tips the count may lie deep in another file. With a bound of 1000, the 1001st
    // object fails.
    auto check = [&](Bounds& made, const Bounds& bounds, const Origin& origin, const std::string& what) {
        made.objects += 1;
        made.components += components;
        const Scope& at = origin.scope ? *origin.scope : scope;
        const JsonPath& path = origin.scope ? origin.path : desc.path;
        if (made.objects > bounds.objects) fail(at, path, what + " more than " + std::to_string(bounds.objects) + " objects" + why(origin));
        if (made.components > bounds.components)
            fail(at, path, what + " more than " + std::to_string(bounds.components) + " components" + why(origin));
    };
    // Inside an instance both tallies grow, and the tighter template bound is tested first.
    if (m_instanceMade.objects >= 0) check(m_instanceMade, kTemplateBounds, m_instance, "the template \"" + m_instance.templateName + "\" makes");
    check(m_made, kSceneBounds, m_topRecord, "the scene makes");
}

void SceneBuilder::buildScene(const SceneDesc& desc) {
    Scope& scope = newScope(desc.source.get());
    scope.mayInclude = true;
    for (const auto& o : desc.objects) {
        // Set for each top-level record, so whatever it expands into is blamed on that record if
        // the scene bound is crossed.
        m_topRecord = {&scope, o.path, {}};
        createEntry(o, scope, nullptr, 0);
    }
    applyFields();
    applyOverrides();
    validateNotedTemplates();
}

SceneObject& SceneBuilder::buildTemplate(const ObjectTemplate& source, SceneObject* parent) {
    // Starting at zero instead of -1 marks an instance as already open, so templates nested in
    // this one add to its tally and do not start their own.
    m_instanceMade = {0, 0};
    Scope& scope = newScope(source.source.get());
    m_instance = {&scope, source.root.path, source.name};
    SceneObject& root = createTree(source.root, scope, parent, 0);
    applyFields();
    applyOverrides();
    validateNotedTemplates();
    return root;
}

SceneObject& SceneBuilder::createTree(const ObjectDesc& desc, Scope& scope, SceneObject* parent, int depth) {
    SceneObject* obj = nullptr;
    if (!desc.includeName.empty()) fail(scope, desc.path.child("include"), "an include can stand only in a list of objects or children");
    if (!desc.templateName.empty()) {
        // Depth counts templates entered, not levels of parent and child: children are built with
        // the depth of their parent. A template that contains itself therefore ends here instead
        // of recursing without limit.
        if (depth >= kMaxTemplateDepth)
            fail(scope, desc.path, "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep (a template that contains itself?)");
        std::shared_ptr<const ObjectTemplate> tmpl;
        try {
            tmpl = m_assets.objectTemplate(desc.templateName);
        } catch (const LoadError& e) {
            fail(scope, desc.path.child("template"), std::string("cannot load template \"") + desc.templateName + "\": " + e.what());
        }
        // The queued fields and overrides point into the template's descriptions, so it must stay
        // loaded until they have been applied.
        m_keepAlive.push_back(tmpl);
        // Each instance gets its own id table, so two instances of one template can use the same
        // ids without clashing.
        Scope& inner = newScope(tmpl->source.get());
        const bool outermost = m_instanceMade.objects < 0;
        if (outermost) {
            m_instanceMade = {0, 0};
            m_instance = {&scope, desc.path, desc.templateName};
        }
        // The recursion gives the root the template's own name, tag and pose; the code after this
        // branch then overlays what the placing record sets. A template root "Gate" placed with
        // the name "Left" ends up as "Left".
        obj = &createTree(tmpl->root, inner, parent, depth + 1);
        // Closed before the placing record's own children are built, so those count toward the
        // scene but not toward this instance.
        if (outermost) m_instanceMade = {-1, 0};
        // Queued after the recursion, so overrides written inside the template come first and the
        // placing file has the last word.
        for (const auto& o : desc.overrides) m_overrides.push_back({obj, &o, &scope});
    } else {
        countObject(desc, scope);
        obj = &m_scene.createObject(desc.name.value_or("Object"), parent);
        for (const auto& cd : desc.components) {
            const TypeInfo* type = TypeRegistry::instance().find(cd.type);
            if (!type) fail(scope, cd.path.child("type"), "unknown component type \"" + cd.type + "\"");
            if (type->category != TypeCategory::Component || !type->create)
                fail(scope, cd.path.child("type"), "\"" + cd.type + "\" is not a component type that can be created");
            std::unique_ptr<Reflected> made = type->create();
            // The downcast relies on the category check above.
            std::unique_ptr<Component> c(static_cast<Component*>(made.release()));
            c->m_enabled = cd.enabled;
            Component& ref = obj->attachWithoutHooks(std::move(c));
            m_fields.push_back({&ref, &cd, &scope});
        }
    }
    if (desc.name) obj->setName(*desc.name);
    if (desc.tag) obj->setTag(*desc.tag);
    // Written directly because setActive would run hooks, which must wait until the build has
    // succeeded.
    if (desc.active) obj->m_activeSelf = *desc.active;
    Transform& t = obj->transform();
    if (desc.position) t.setLocalPosition(*desc.position);
    if (desc.rotation) t.setLocalRotation(quatFromEuler(*desc.rotation));
    if (desc.scale) t.setLocalScale(*desc.scale);
    if (!desc.id.empty()) {
        // emplace leaves an existing entry alone and reports false, which is how a duplicate
        // shows. For a list included again, the include record is blamed, as the list itself may
        // be sound. A placed template's root can be known by one id here and another in the
        // template's scope.
        if (!scope.ids->emplace(desc.id, obj).second) {
            if (scope.includedBefore)
                fail(*scope.includedBy, scope.includePath,
                     "@levels/" + scope.includeChain.back() + " is included more than once, so its id \"" + desc.id +
                         "\" would stand for two objects");
            fail(scope, desc.path.child("id"), "duplicate id \"" + desc.id + "\"");
        }
    }
    for (const auto& child : desc.children) createEntry(child, scope, obj, depth);
    return *obj;
}

// Needs the whole tree built, since a value may name an object from further down the file. Field
// readers know only the place within their value, so their faults are caught and given the full
// path and file.
void SceneBuilder::applyFields() {
    for (const auto& p : m_fields) {
        const TypeInfo& type = p.component->type();
        ScopeContext ctx(*p.scope->ids, m_assets, m_notedTemplates);
        for (const auto& [key, value] : p.desc->fields.items()) {
            const FieldInfo* f = type.findField(key);
            if (!f) fail(*p.scope, fieldPath(p.desc->path, key), "unknown field \"" + key + "\" of " + type.name);
            try {
                f->fromJson(*p.component, value, ctx);
            } catch (const FieldFault& e) {
                fail(*p.scope, fieldPath(p.desc->path, key, e.subpath()), e.what());
            }
        }
    }
    m_fields.clear();
}

void SceneBuilder::applyOverrides() {
    for (const auto& p : m_overrides) {
        const OverrideDesc& o = *p.desc;
        // An empty child means the instance's root. The search sees the finished tree, including
        // names and children that placing records added.
        Transform* at = o.child.empty() ? &p.root->transform() : p.root->transform().find(o.child);
        if (!at) fail(*p.scope, o.path.child("child"), "the template instance has no child \"" + o.child + "\"");
        Component* target = nullptr;
        // Takes the first component whose type name matches exactly; later ones of the same type
        // cannot be reached by an override.
        for (const auto& c : at->object().components())
            if (c->type().name == o.component) {
                target = c.get();
                break;
            }
        if (!target) fail(*p.scope, o.path.child("component"), "\"" + at->object().name() + "\" has no " + o.component);
        const FieldInfo* f = target->type().findField(o.field);
        if (!f) fail(*p.scope, o.path.child("field"), "unknown field \"" + o.field + "\" of " + o.component);
        ScopeContext ctx(*p.scope->ids, m_assets, m_notedTemplates);
        try {
            f->fromJson(*target, o.value, ctx);
        } catch (const FieldFault& e) {
            fail(*p.scope, o.path.child("value").joined(e.subpath()), e.what());
        }
    }
    m_overrides.clear();
}

void SceneBuilder::validateNotedTemplates() {
    // A template named by a field is built once into a scratch scene, so that a broken template
    // refuses the file that uses it now rather than failing later in the middle of a level.
    while (!m_notedTemplates.empty()) {
        std::string name = std::move(m_notedTemplates.back());
        m_notedTemplates.pop_back();
        if (m_assets.templateValidated(name)) continue;
        // Marked before the build, so a template whose fields name itself, directly or through
        // another, is skipped on the second meeting and the checks end.
        m_assets.markTemplateValidated(name);
        auto tmpl = m_assets.objectTemplate(name);
        Scene scratch(m_scene.engine(), "template check", -1, "");
        // A separate builder keeps the trial's counts, ids and queues apart from the build in
        // progress.
        SceneBuilder check(scratch, m_assets);
        check.buildTemplate(*tmpl, nullptr);
        scratch.discardWithoutHooks();
    }
}

// Works in two passes. The first duplicates objects and components and records each original with
// its copy; the second lets reference fields be redirected using that record.
SceneObject& SceneBuilder::copyHierarchy(Scene& scene, const SceneObject& original, SceneObject* parent) {
    RefRemap remap;
    std::vector<std::pair<Component*, const Component*>> copied;
    // The lambda receives itself as an argument because it has no name to call itself by.
    auto copyTree = [&](auto& self, const SceneObject& src, SceneObject* dstParent) -> SceneObject& {
        SceneObject& dst = scene.createObject(src.name(), dstParent);
        dst.setTag(src.tag());
        dst.m_activeSelf = src.activeSelf();
        dst.transform().setLocalPosition(src.transform().localPosition());
        dst.transform().setLocalRotation(src.transform().localRotation());
        dst.transform().setLocalScale(src.transform().localScale());
        remap.add(src, dst);
        for (const auto& c : src.components()) {
            // Components already due for destruction, or of a type that cannot be created, are
            // left out of the copy and of the remap.
            if (c->destroyRequested() || !c->type().create) continue;
            std::unique_ptr<Reflected> made = c->type().create();
            std::unique_ptr<Component> nc(static_cast<Component*>(made.release()));
            for (const auto& f : c->type().fields) f.copy(*nc, *c);
            nc->m_enabled = c->enabled();
            Component& ref = dst.attachWithoutHooks(std::move(nc));
            remap.add(*c, ref);
            copied.emplace_back(&ref, c.get());
        }
        for (size_t i = 0; i < src.transform().childCount(); ++i) {
            const SceneObject& child = src.transform().child(i).object();
            if (!child.destroyRequested()) self(self, child, &dst);
        }
        return dst;
    };
    SceneObject& root = copyTree(copyTree, original, parent);
    // Waits for the full tree, because a component may refer to an object or component copied
    // after it.
    for (auto& [dst, src] : copied)
        for (const auto& f : dst->type().fields)
            if (f.remap) f.remap(*dst, remap);
    return root;
}

} // namespace platform::core
