/*
 * Keeps flat copies of the scene tree and of the selected object's component fields, and turns
 * typed or clicked input into engine edits. readTree and readSelection rebuild these copies, so
 * row indexes and row pointers hold only until the next read. edit, editText and press look the
 * field up with findField; the last two end in edit once their own checks pass. All three leave
 * through finish, which stores the result and reads both copies again, after a failure too.
 * Objects and components marked for destruction are left out.
 */
#include "tools/inspector/inspector_model.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object_snapshot.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace tools::inspector {

using platform::core::Component;
using platform::core::SceneObject;

namespace {

// dump() would put quotes around a string, so strings are taken out bare; a null reference shows
// as null.
std::string shownText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

} // namespace

void InspectorModel::refresh() {
    readTree();
    readSelection();
}

void InspectorModel::readTree() {
    m_tree.clear();
    for (const auto& o : m_engine.scene().objects())
        if (!o->transform().parent() && !o->destroyRequested()) addSubtree(*o, 0);
}

void InspectorModel::addSubtree(SceneObject& object, int depth) {
    // Kept as an index, since push_back in the recursion can move the rows and leave a reference
    // dangling.
    const size_t row = m_tree.size();
    m_tree.push_back({platform::core::Ref<SceneObject>(object), object.name(), depth, 0, object.activeInHierarchy()});
    const auto& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.child(i).object();
        if (!child.destroyRequested()) addSubtree(child, depth + 1);
    }
    // Root A with child B, then root C, give rows 0, 1 and 2: A and B both end at 2, C at 3.
    m_tree[row].subtreeEnd = m_tree.size();
}

int InspectorModel::rowOf(const SceneObject* object) const {
    // A row whose object is gone yields null as well, so a null argument could match it.
    if (!object) return -1;
    for (size_t i = 0; i < m_tree.size(); ++i)
        if (m_tree[i].object.get() == object) return static_cast<int>(i);
    return -1;
}

void InspectorModel::select(SceneObject* object) {
    m_selected = object && !object->destroyRequested() ? platform::core::Ref<SceneObject>(object) : nullptr;
    readSelection();
}

bool InspectorModel::selectPath(std::string_view path) {
    if (!path.empty() && path.front() == '#') path.remove_prefix(1);
    // Read afresh, so a path can be found before the first refresh. If two objects share a path,
    // the first in depth-first order wins.
    readTree();
    for (const TreeRow& row : m_tree) {
        SceneObject* o = row.object.get();
        if (o && std::string_view(referenceText(*o)).substr(1) == path) {
            select(o);
            return true;
        }
    }
    return false;
}

void InspectorModel::readSelection() {
    m_components.clear();
    SceneObject* o = m_selected.get();
    if (o && o->destroyRequested()) {
        m_selected.reset();
        o = nullptr;
    }
    if (!o) {
        m_selectedPath.clear();
        m_info = {};
        return;
    }
    m_selectedPath = referenceText(*o);
    const auto& t = o->transform();
    m_info = {o->tag(), o->activeSelf(), o->activeInHierarchy(), t.position(), t.eulerAngles(), t.lossyScale()};
    for (const auto& c : o->components()) {
        // Indexes passed to edit count the rows kept here: with the second of three components
        // being destroyed, the third becomes row 1.
        if (c->destroyRequested()) continue;
        const platform::core::ComponentSnapshot snap = platform::core::snapshotComponent(*c);
        ComponentRow row{platform::core::Ref<Component>(*c), snap.type, snap.enabled, {}};
        row.fields.reserve(snap.fields.size());
        for (const auto& f : snap.fields)
            row.fields.push_back({f.info, f.info->name, f.info->kind(), f.value, shownText(f.value), f.info->editorSwitch});
        m_components.push_back(std::move(row));
    }
}

const FieldRow* InspectorModel::findField(size_t component, std::string_view field, EditResult& fault) const {
    if (!m_selected) {
        fault.message = "no object is selected";
        return nullptr;
    }
    // The component can go between the last read and the edit; edit dereferences it right after
    // this check.
    if (component >= m_components.size() || !m_components[component].component) {
        fault.message = m_selectedPath + " has no component " + std::to_string(component) + " any more";
        return nullptr;
    }
    for (const FieldRow& f : m_components[component].fields)
        if (f.name == field) return &f;
    fault.message = m_components[component].type + " has no field \"" + std::string(field) + "\"";
    return nullptr;
}

EditResult& InspectorModel::finish(EditResult result) {
    m_last = std::move(result);
    readTree();
    readSelection();
    return m_last;
}

EditResult InspectorModel::edit(size_t component, std::string_view field, const nlohmann::json& value) {
    EditResult r;
    if (!findField(component, field, r)) return finish(r);
    Component& target = *m_components[component].component;
    // Built before the edit, from the path and rows that finish will replace.
    const std::string where = m_selectedPath + "/" + m_components[component].type + "." + std::string(field);
    try {
        m_engine.editField(target, std::string(field), value);
    } catch (const std::exception& e) {
        r.message = where + ": " + e.what() + "; nothing was changed";
        return finish(r);
    }
    r.ok = true;
    r.message = where + " = " + value.dump();
    return finish(r);
}

EditResult InspectorModel::editText(size_t component, std::string_view field, std::string_view text) {
    EditResult r;
    const FieldRow* f = findField(component, field, r);
    if (!f) return finish(r);
    // With exceptions off, text that is not JSON gives a discarded value, which is tested below.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    const bool stringLike = f->value.is_string() || f->value.is_null();
    // A string field takes what was typed as it stands, unless it is written as JSON ("..." or null).
    if (stringLike && text.empty()) value = f->value.is_string() ? nlohmann::json("") : nlohmann::json();
    else if (stringLike && !(value.is_string() || value.is_null())) value = std::string(text);
    // In a string field, Player and 42 have become strings by now. In a number field, 1.5 parsed
    // as a number, while abc or empty text is still discarded and stops here.
    if (value.is_discarded()) {
        r.message = m_components[component].type + "." + std::string(field) + ": \"" + std::string(text) +
                    "\" is not a value as a data file writes it; nothing was changed";
        return finish(r);
    }
    return edit(component, field, value);
}

EditResult InspectorModel::press(size_t component, std::string_view field) {
    EditResult r;
    const FieldRow* f = findField(component, field, r);
    if (!f) return finish(r);
    if (!f->editorSwitch) {
        r.message = m_components[component].type + "." + std::string(field) + " is not an editor switch";
        return finish(r);
    }
    return edit(component, field, true);
}

} // namespace tools::inspector
