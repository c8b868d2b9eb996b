// Plain description structs that mirror the records of scene and template files. Builders copy
// from them and keep no reference to them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace platform::core {

// Turns a JSON path within one data file into a message that names the file and the position.
class SourceLocator {
public:
    virtual ~SourceLocator() = default;
    virtual std::string describe(const std::string& jsonPath, const std::string& fault) const = 0;
};

// A data file that cannot be used; the message names the file, the place and the fault.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ComponentDesc {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string path; // JSON path of this record, e.g. objects[2].components[0]
};

// A field set on a part of a template instance: the child by path of names below the
// instance root ("" for the root), the component by type, the field by name.
struct OverrideDesc {
    std::string child;
    std::string component;
    std::string field;
    nlohmann::json value;
    std::string path;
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
    std::string path;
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
    std::string path;
    std::shared_ptr<const SourceLocator> source;
};

} // namespace platform::core
