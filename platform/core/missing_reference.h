// Thrown when game code follows an empty handle; the engine catches it around every call into
// game code, reports it once per place and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::core {

class Component;
struct TypeInfo;

// The registered name of a reflected type; defined with the type registry.
const char* typeInfoName(const TypeInfo& type);

class MissingReference : public std::runtime_error {
public:
    MissingReference(std::string holderObject, std::string holderComponent, std::string field,
                     std::string targetType);

    const std::string& holderObject() const { return m_object; }
    const std::string& holderComponent() const { return m_component; }
    const std::string& field() const { return m_field; }

private:
    std::string m_object, m_component, m_field;
};

// Builds and throws the exception for a handle labelled with `holder` and `field` (either may
// be null for a handle that lives outside a reflected field).
[[noreturn]] void throwMissingReference(const Component* holder, const char* field, const char* targetType);

} // namespace platform::core
