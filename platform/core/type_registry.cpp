/*
 * Looks up fields, operations and types by name with plain linear searches, and keeps the
 * process-wide list that registerType() fills.
 */
#include "platform/core/type_info.h"

#include <stdexcept>

namespace platform::core {

const char* typeInfoName(const TypeInfo& type) { return type.name.c_str(); }

// No walk up the bases: makeTypeInfo() has already copied their fields in.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (fieldName == f.name) return &f;
    return nullptr;
}

// Operations are not copied, so the search climbs from the class itself and a derived operation
// hides a base one of the same name.
const OperationInfo* TypeInfo::findOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (opName == op.name) return &op;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so registrations from any source file can run before main() in any
    // order.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const TypeInfo& type) {
    if (find(type.name)) throw std::logic_error("type registered twice: " + type.name);
    // Only the address is kept: the description must outlive the registry's use.
    m_types.push_back(&type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const TypeInfo* t : m_types)
        if (t->name == name) return t;
    return nullptr;
}

} // namespace platform::core

namespace platform::core {

bool registerType(const TypeInfo& type) {
    TypeRegistry::instance().add(type);
    return true;
}

} // namespace platform::core
