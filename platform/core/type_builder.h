// Describing a reflected class once: `static void describe(TypeBuilder<C>& t)` lists its fields
// and named operations; SCENTSTACK_REGISTER puts the class in the type registry.
#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/assets_types.h"
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"

namespace platform::core {

template <class C>
class TypeBuilder {
public:
    using Class = C;

    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    // A field held by `member`; `name` must be a string literal (handles keep a pointer to it).
    template <class M>
    TypeBuilder& field(const char* name, M C::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = name;
        f.kind = &Codec::kind;
        f.toJson = [member](const Reflected& r) { return nlohmann::json(Codec::toJson(static_cast<const C&>(r).*member)); };
        // Decoding and copying may replace list elements; the handles get their label again.
        auto relabel = [member, name](Reflected& r) {
            (void)member, (void)name; // read only by fields that hold references
            if constexpr (Codec::kHasRefs) {
                const Component* holder = nullptr;
                if constexpr (std::derived_from<C, Component>) holder = &static_cast<const C&>(r);
                Codec::label(static_cast<C&>(r).*member, holder, name);
            }
        };
        f.fromJson = [member, relabel](Reflected& r, const nlohmann::json& j, BuildContext& ctx) {
            Codec::fromJson(static_cast<C&>(r).*member, j, ctx);
            relabel(r);
        };
        f.copy = [member, relabel](Reflected& dst, const Reflected& src) {
            static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
            relabel(dst);
        };
        if constexpr (Codec::kHasRefs) {
            f.remap = [member](Reflected& r, const RefRemap& map) { Codec::remap(static_cast<C&>(r).*member, map); };
            f.label = relabel;
        }
        if (auto* existing = const_cast<FieldInfo*>(m_info.findField(name)))
            *existing = std::move(f); // a derived class re-describing a base field
        else
            m_info.fields.push_back(std::move(f));
        return *this;
    }

    // Marks the bool field `name`, already described, as an editor switch (see FieldInfo).
    // Throws std::logic_error for a field not described or not a bool: a fault of the class.
    TypeBuilder& editorSwitch(const char* name) {
        auto* f = const_cast<FieldInfo*>(m_info.findField(name));
        if (!f || f->kind() != FieldCodec<bool>::kind())
            throw std::logic_error(m_info.name + "." + name + " is marked as an editor switch but is not a described bool field");
        f->editorSwitch = true;
        return *this;
    }

    // A named operation: the entry point for delayed calls and data-file bindings.
    TypeBuilder& op(const char* name, void (C::*fn)()) {
        m_info.operations.push_back({name, [fn](Reflected& r, const OpArg&) { (static_cast<C&>(r).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_info.operations.push_back({name, [fn](Reflected& r, const OpArg& arg) {
                                         Arg value{};
                                         if (auto* v = std::get_if<Arg>(&arg)) value = *v;
                                         (static_cast<C&>(r).*fn)(value);
                                     }});
        return *this;
    }

private:
    TypeInfo& m_info;
};

// Whether C (or a class between it and Component) overrides onUpdate; a hidden override counts.
template <class C>
constexpr bool overridesUpdate() {
    if constexpr (!std::derived_from<C, Component>) return false;
    else if constexpr (requires { &C::onUpdate; }) return !std::is_same_v<decltype(&C::onUpdate), void (Component::*)()>;
    else return true;
}

template <class C, class Base>
TypeInfo makeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    info.base = &Base::staticType();
    info.category = std::derived_from<C, SettingsAsset> ? TypeCategory::SettingsAsset : TypeCategory::Component;
    info.fields = Base::staticType().fields;
    info.updates = overridesUpdate<C>();
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        info.create = [] { return std::unique_ptr<Reflected>(std::make_unique<C>()); };
    TypeBuilder<C> builder(info);
    if constexpr (requires { C::describe(builder); }) C::describe(builder);
    return info;
}

bool registerType(const TypeInfo& type);

} // namespace platform::core

#define SCENTSTACK_CONCAT_INNER(a, b) a##b
#define SCENTSTACK_CONCAT(a, b) SCENTSTACK_CONCAT_INNER(a, b)

// In one source file per class: defines Class::staticType() and registers it under `Name`.
#define SCENTSTACK_REGISTER(Class, Base, Name)                                                   \
    const ::platform::core::TypeInfo& Class::staticType() {                                      \
        static const ::platform::core::TypeInfo info = ::platform::core::makeTypeInfo<Class, Base>(Name); \
        return info;                                                                              \
    }                                                                                             \
    namespace {                                                                                   \
    [[maybe_unused]] const bool SCENTSTACK_CONCAT(scentstackRegistered, __LINE__) =              \
        ::platform::core::registerType(Class::staticType());                                     \
    }

// Registers each named member as a field under its own name, as the data files spell it:
// `SCENTSTACK_FIELDS(t, gameMng, PlayerSpeed, stack_list);` in a class's describe().
#define SCENTSTACK_FIELD_ONE(t, member) (t).field(#member, &std::remove_reference_t<decltype(t)>::Class::member);
#define SCENTSTACK_PARENS ()
#define SCENTSTACK_EXPAND(...) SCENTSTACK_EXPAND4(SCENTSTACK_EXPAND4(SCENTSTACK_EXPAND4(SCENTSTACK_EXPAND4(__VA_ARGS__))))
#define SCENTSTACK_EXPAND4(...) SCENTSTACK_EXPAND3(SCENTSTACK_EXPAND3(SCENTSTACK_EXPAND3(SCENTSTACK_EXPAND3(__VA_ARGS__))))
#define SCENTSTACK_EXPAND3(...) SCENTSTACK_EXPAND2(SCENTSTACK_EXPAND2(SCENTSTACK_EXPAND2(SCENTSTACK_EXPAND2(__VA_ARGS__))))
#define SCENTSTACK_EXPAND2(...) SCENTSTACK_EXPAND1(SCENTSTACK_EXPAND1(SCENTSTACK_EXPAND1(SCENTSTACK_EXPAND1(__VA_ARGS__))))
#define SCENTSTACK_EXPAND1(...) __VA_ARGS__
#define SCENTSTACK_FOR_EACH_FIELD(t, ...) __VA_OPT__(SCENTSTACK_EXPAND(SCENTSTACK_FIELD_STEP(t, __VA_ARGS__)))
#define SCENTSTACK_FIELD_STEP(t, member, ...) \
    SCENTSTACK_FIELD_ONE(t, member) __VA_OPT__(SCENTSTACK_FIELD_AGAIN SCENTSTACK_PARENS(t, __VA_ARGS__))
#define SCENTSTACK_FIELD_AGAIN() SCENTSTACK_FIELD_STEP
#define SCENTSTACK_FIELDS(t, ...) SCENTSTACK_FOR_EACH_FIELD(t, __VA_ARGS__)
