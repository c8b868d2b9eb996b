// Base of every reflected class: components and settings assets.
#pragma once

#include "platform/core/liveness.h"
#include "platform/core/type_info.h"

namespace platform::core {

// Declared here so that a class's header names its describe() without pulling in the builder
// (and the JSON library behind it); the body lives in the class's source file.
template <class C>
class TypeBuilder;

class Reflected : public Live {
public:
    virtual const TypeInfo& type() const = 0;
    const std::string& typeName() const { return type().name; }
};

} // namespace platform::core

// Declares the reflection entry points inside a reflected class.
#define SCENTSTACK_TYPE(Class)                                                  \
public:                                                                         \
    static const ::platform::core::TypeInfo& staticType();                      \
    const ::platform::core::TypeInfo& type() const override { return staticType(); }
