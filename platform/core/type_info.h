// Reflection: what each component or settings-asset class says about itself, once — its
// fields and its named operations — and the registry that maps type names to that description.
// Loading, copying, the state dump, the editing call and tests all read it.
#pragma once

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/json_path.h"

namespace platform::core {

class Reflected;
class BuildContext;
class RefRemap;

// The argument a bound operation may take (button clicks and delayed calls pass none).
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

struct FieldInfo {
    const char* name;
    // For documentation and the inspector: "float", "Ref<GameManager>", ... A function, because a
    // class may hold handles to its own type, whose description is still being built.
    std::string (*kind)() = nullptr;
    std::function<nlohmann::json(const Reflected&)> toJson;
    std::function<void(Reflected&, const nlohmann::json&, BuildContext&)> fromJson;
    std::function<void(Reflected&, const Reflected&)> copy;
    std::function<void(Reflected&, const RefRemap&)> remap; // empty for fields without handles
    std::function<void(Reflected&)> label;                  // empty for fields without handles
    // A bool that acts as a button: setting it through the editing call fires its action in
    // onEdited, which clears it again. The inspector draws it as a button.
    bool editorSwitch = false;
};

struct OperationInfo {
    const char* name;
    std::function<void(Reflected&, const OpArg&)> call;
};

enum class TypeCategory { Component, SettingsAsset };

struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Component;
    const TypeInfo* base = nullptr;
    // Null for abstract bases.
    std::function<std::unique_ptr<Reflected>()> create;
    std::vector<FieldInfo> fields; // base fields first
    std::vector<OperationInfo> operations;
    // The class overrides onUpdate: only such components join the frame's update list.
    bool updates = true;

    const FieldInfo* findField(std::string_view fieldName) const;
    const OperationInfo* findOperation(std::string_view opName) const;
    bool isA(const TypeInfo& other) const;
};

// Every reflected type by name. Filled once while the program starts; read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(const TypeInfo& type);
    // The type called `name`, or null.
    const TypeInfo* find(std::string_view name) const;
    const std::vector<const TypeInfo*>& all() const { return m_types; }

private:
    std::vector<const TypeInfo*> m_types;
};

// Thrown by field decoders; the loader adds the file and the field's path and place. `subpath`
// locates the fault inside the field's value (an element of a list: `[2]`), relative to it.
class FieldFault : public std::runtime_error {
public:
    explicit FieldFault(const std::string& fault, JsonPath subpath = {})
        : std::runtime_error(fault), m_subpath(std::move(subpath)) {}
    const JsonPath& subpath() const { return m_subpath; }
    // The same fault, seen from the value that holds this one at `segment`.
    template <class Segment>
    FieldFault within(Segment segment) const {
        return FieldFault(what(), JsonPath().child(segment).joined(m_subpath));
    }

private:
    JsonPath m_subpath;
};

} // namespace platform::core
