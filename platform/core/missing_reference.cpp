/*
 * Builds the exception for a followed empty handle, turning the handle's labels into a message
 * that says where it sits.
 */
#include "platform/core/missing_reference.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform::core {

namespace {
std::string describe(const std::string& object, const std::string& component, const std::string& field,
                     const std::string& target) {
    // An empty object path stands for a handle without a holder; otherwise the place reads like
    // "Door/Hinge.target".
    std::string where = object.empty() ? "a handle outside any field" : object + "/" + component + "." + field;
    return "missing reference: " + where + " (" + target + ") is empty or its target was destroyed";
}
} // namespace

MissingReference::MissingReference(std::string holderObject, std::string holderComponent, std::string field,
                                   std::string targetType)
    : std::runtime_error(describe(holderObject, holderComponent, field, targetType)),
      m_object(std::move(holderObject)),
      m_component(std::move(holderComponent)),
      m_field(std::move(field)) {}

void throwMissingReference(const Component* holder, const char* field, const char* targetType) {
    std::string object, component;
    if (holder) {
        // Copied as text, so the exception stays readable even if the holder is destroyed while it
        // travels.
        object = holder->object().path();
        component = holder->typeName();
    }
    // Null pointers are replaced here because a std::string must not be built from one.
    throw MissingReference(object, component, field ? field : "(unnamed)", targetType ? targetType : "?");
}

} // namespace platform::core
