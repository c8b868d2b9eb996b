// One object's state as the data files spell it: its place, flags, world transform, and every
// reflected field of every component. The state dump writes it; the editing call reads values in
// the same spelling, so an inspector shows and edits fields through this one unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/type_info.h"

namespace platform::core {

class AssetDatabase;
class Component;
class Scene;
class SceneObject;

struct FieldSnapshot {
    const FieldInfo* info = nullptr; // name and kind; lives as long as the type registry
    nlohmann::json value;            // as a data file writes it
};

struct ComponentSnapshot {
    std::string type;
    bool enabled = true;
    std::vector<FieldSnapshot> fields; // in the order the class describes them, base fields first
};

struct ObjectSnapshot {
    std::string path; // slash-separated names from the scene root; "Name[k]" for a later namesake
    std::string name;
    std::string tag;
    bool active = true;            // the object's own flag
    bool activeInHierarchy = true; // it and every ancestor
    glm::vec3 position{0.0f};      // world position
    glm::vec3 rotation{0.0f};      // world rotation, Euler angles in degrees, each in [0, 360)
    glm::vec3 scale{1.0f};         // world scale
    std::vector<ComponentSnapshot> components; // in the object's order
};

// A copy of the object's state now; keeps nothing of the object.
ObjectSnapshot snapshotObject(const SceneObject& object);
// A copy of one component's type, enabled flag and fields now.
ComponentSnapshot snapshotComponent(const Component& component);

// How snapshots write a reference and edits read one: "#Path/To/Object" for an object,
// "#Path/To/Object/Type" for a component, the path running from the scene root. Where siblings
// share a name, a later one's step reads "Name[k]" (k earlier siblings of that name), so every
// live object has a path of its own.
std::string referenceText(const SceneObject& object, const Component* component = nullptr);

// Sets `field` of `component` from `value` written as a snapshot writes it; references resolve
// among the live objects of `scene` by path, assets in `assets`. Runs no hook. Throws LoadError
// naming the type and the field for an unknown field or a wrong value, and leaves the field as it
// was.
void writeField(Component& component, std::string_view field, const nlohmann::json& value, Scene& scene,
                AssetDatabase& assets);

} // namespace platform::core
