// Plain description structs that mirror the records of scene and template files. Builders copy
// from them and keep no reference to them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/json_path.h"
#include "platform/core/load_error.h"

namespace platform::core {

// Puts the file's name and the place in it on a fault found at a JSON path of one data file.
class SourceLocator {
public:
    virtual ~SourceLocator() = default;
    // The error for `fault` at `path`, naming the file and, when the file is known, the line and
    // column of that value (of its nearest existing ancestor, for a path that is not there).
    virtual LoadError at(const JsonPath& path, std::string fault) const = 0;
};

struct ComponentDesc {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    JsonPath path; // of this record in its file, e.g. objects[2].components[0]
};

// A field set on a part of a template instance: the child by path of names below the
// instance root ("" for the root), the component by type, the field by name.
struct OverrideDesc {
    std::string child;
    std::string component;
    std::string field;
    nlohmann::json value;
    JsonPath path;
};

struct ObjectDesc {
    std::string id; // unique within its file, only for "#id" references
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation; // Euler angles in degrees
    std::optional<glm::vec3> scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string templateName; // non-empty: an instance of that template with the overrides below
    std::vector<OverrideDesc> overrides;
    std::string includeName; // non-empty: this record stands for the objects of that object list
    JsonPath path;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> objects;
    std::shared_ptr<const SourceLocator> source;
};

// A file of objects that scenes pull in where they write {"include": "@levels/NAME"}; its ids
// join those of the including scene.
struct ObjectListDesc {
    std::string name;
    std::vector<ObjectDesc> objects;
    std::shared_ptr<const SourceLocator> source;
};

struct SettingsDesc {
    std::string name;
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
    JsonPath path;
    std::shared_ptr<const SourceLocator> source;
};

} // namespace platform::core
