// What the live inspector shows and does, apart from its drawing: the scene's objects as a tree,
// the selected object's components with their reflected fields as the state dump spells them,
// edits through the engine's editing call, and the editor switches as buttons. Headless, so the
// tests drive it exactly as the overlay does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ref.h"

namespace platform::core {
class Component;
class Engine;
class SceneObject;
struct FieldInfo;
} // namespace platform::core

namespace tools::inspector {

// One object of the tree, rows in depth-first order: an object's descendants follow it, up to
// (not including) the row `subtreeEnd`.
struct TreeRow {
    platform::core::Ref<platform::core::SceneObject> object;
    std::string name;
    int depth = 0;
    size_t subtreeEnd = 0;
    bool activeInHierarchy = true;
};

struct FieldRow {
    const platform::core::FieldInfo* info = nullptr; // lives as long as the type registry
    std::string name;
    std::string kind;    // "float", "Ref<GameManager>", ...
    nlohmann::json value; // as a data file writes it
    std::string text;    // the value as the edit box shows it: strings bare, the rest as JSON
    bool editorSwitch = false;
};

struct ComponentRow {
    platform::core::Ref<platform::core::Component> component;
    std::string type;
    bool enabled = true;
    std::vector<FieldRow> fields;
};

// The selected object's own state, shown read-only: it is no reflected field.
struct ObjectInfo {
    std::string tag;
    bool active = true;            // its own flag
    bool activeInHierarchy = true; // it and every ancestor
    glm::vec3 position{0.0f};      // world pose, as the state dump writes it
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

struct EditResult {
    bool ok = false;
    std::string message; // what was set, or why nothing was
};

class InspectorModel {
public:
    // The engine must outlive the model.
    explicit InspectorModel(platform::core::Engine& engine) : m_engine(engine) {}

    // Reads the scene's hierarchy and the selected object's fields again. Drops the selection
    // when its object is gone.
    void refresh();

    // The tree as of the last refresh.
    const std::vector<TreeRow>& tree() const { return m_tree; }
    // The row index of `object` in the tree, or -1.
    int rowOf(const platform::core::SceneObject* object) const;

    // Selects `object` (null: nothing) and reads its fields.
    void select(platform::core::SceneObject* object);
    // Selects the live object at `path` ("#Level/Track/Gate" or without the '#'), as the state
    // dump and references name it. False, with the selection unchanged, when there is none.
    bool selectPath(std::string_view path);
    platform::core::SceneObject* selected() const { return m_selected.get(); }
    // Its scene path as references write it ("#Level/Track"), or "" with nothing selected.
    const std::string& selectedPath() const { return m_selectedPath; }
    // The selected object's tag, flags and world pose, as of the last refresh, select or edit.
    const ObjectInfo& selectedInfo() const { return m_info; }
    // The selected object's components, as of the last refresh, select or edit.
    const std::vector<ComponentRow>& components() const { return m_components; }

    // Sets `field` of the selected object's component at `component` (its index among the
    // object's components) through the engine's editing call, then reads the fields again. A bad
    // value, an unknown field or a component gone changes nothing and says why.
    EditResult edit(size_t component, std::string_view field, const nlohmann::json& value);
    // As edit, from what was typed in an edit box: JSON as data files write it; for a field whose
    // value is a string or null (names, references, assets) bare text is taken as the string.
    EditResult editText(size_t component, std::string_view field, std::string_view text);
    // Runs an editor switch: sets it true through the editing call, so that the component's
    // onEdited fires its action. Refuses a field that is not a switch.
    EditResult press(size_t component, std::string_view field);

    // The last edit's result, for the overlay's status line.
    const EditResult& lastResult() const { return m_last; }

private:
    void readTree();
    void addSubtree(platform::core::SceneObject& object, int depth);
    void readSelection();
    const FieldRow* findField(size_t component, std::string_view field, EditResult& fault) const;
    EditResult& finish(EditResult result);

    platform::core::Engine& m_engine;
    std::vector<TreeRow> m_tree;
    platform::core::Ref<platform::core::SceneObject> m_selected;
    std::string m_selectedPath;
    ObjectInfo m_info;
    std::vector<ComponentRow> m_components;
    EditResult m_last;
};

} // namespace tools::inspector
