// How each kind of reflected field is read from a data file, written to the state dump, copied
// and remapped: bool, int, float, string, 2/3/4-vectors, colours, named enums, handles to objects
// and components, shared assets, and lists of all of these.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/asset_database.h"
#include "platform/core/asset_ref.h"
#include "platform/core/build_context.h"
#include "platform/core/color.h"
#include "platform/core/enum_names.h"
#include "platform/core/json_kind.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/ref_remap.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"

namespace platform::core {

// Euler angles in degrees, for fields that hold a rotation rather than a direction.
struct EulerAngles {
    glm::vec3 degrees{0.0f};
    bool operator==(const EulerAngles&) const = default;
};

// Left undefined, so a field of an uncovered type fails to compile. A codec is a set of static
// functions: kind() names the field type, toJson() and fromJson() convert, remap() and label()
// deal with handles, and kHasRefs tells whether the value can hold any. The list codec calls these
// on its item type, so a new codec needs the whole set.
template <class T, class = void>
struct FieldCodec; // no codec: the type cannot be a reflected field

// What field decoders outside the core (UI bindings, animator parameters, materials, events)
// share with the core's own. Every fault is a FieldFault in the one vocabulary of json_kind.h.

// A colour written as [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA".
Color colorFromJson(const nlohmann::json& j);
// How the state dump writes a handle: "#Path", or "#Path/Type" for a component (the editing
// call reads the same spelling back).
nlohmann::json referenceJson(const SceneObject& object, const Component* component);

// The pieces of this header's own codecs; other code uses the public functions above.
namespace codec_detail {
float number(const nlohmann::json& j);
// Checks the shape before the elements, so a wrong length is reported as such and not as a bad
// number. For N = 3, [1, 2] gives "expected an array of 3 numbers, found 2 elements".
template <int N>
glm::vec<N, float> vec(const nlohmann::json& j) {
    const std::string expected = "an array of " + std::to_string(N) + " numbers";
    if (!j.is_array()) throw FieldFault(expectedFound(expected, j));
    if (j.size() != N)
        throw FieldFault(expectedFoundText(expected, std::to_string(j.size()) + (j.size() == 1 ? " element" : " elements")));
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        try {
            v[i] = number(j[i]);
        } catch (const FieldFault& f) {
            // Passes the fault on with the element's index, so for [1, "a", 3] the message can
            // point at element 1 and not just at the whole array.
            throw f.within(static_cast<std::size_t>(i));
        }
    }
    return v;
}
template <int N>
nlohmann::json vecJson(const glm::vec<N, float>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}
int integer(const nlohmann::json& j);
// Splits "#id" or "#id/Type"; throws FieldFault on anything else.
void parseRef(const nlohmann::json& j, std::string& id, std::string& type);
// Splits "@kind/name" and checks the kind.
std::string parseAsset(const nlohmann::json& j, const char* kind);
Component* findComponent(SceneObject& o, const std::string& typeName);
} // namespace codec_detail

// Base of the codecs whose values hold no handles. The empty remap() and label() let callers treat
// every field alike without asking for its kind first.
struct PlainCodec {
    static constexpr bool kHasRefs = false;
    template <class V>
    static void remap(V&, const RefRemap&) {}
    template <class V>
    static void label(V&, const Component*, const char*) {}
};

template <>
struct FieldCodec<bool> : PlainCodec {
    static std::string kind() { return "bool"; }
    static nlohmann::json toJson(bool v) { return v; }
    static void fromJson(bool& v, const nlohmann::json& j, BuildContext&) {
        // Tests the kind first because get<bool>() on another kind would throw the JSON library's
        // own exception, not a FieldFault. Numbers are not converted: 1 is refused. The throw
        // comes before the assignment, so v keeps its value.
        if (!j.is_boolean()) throw FieldFault(expectedFound("a boolean", j));
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> : PlainCodec {
    static std::string kind() { return "int"; }
    static nlohmann::json toJson(int v) { return v; }
    static void fromJson(int& v, const nlohmann::json& j, BuildContext&) {
        v = codec_detail::integer(j);
    }
};

template <>
struct FieldCodec<float> : PlainCodec {
    static std::string kind() { return "float"; }
    static nlohmann::json toJson(float v) { return v; }
    static void fromJson(float& v, const nlohmann::json& j, BuildContext&) { v = codec_detail::number(j); }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
    static std::string kind() { return "string"; }
    static nlohmann::json toJson(const std::string& v) { return v; }
    static void fromJson(std::string& v, const nlohmann::json& j, BuildContext&) {
        if (!j.is_string()) throw FieldFault(expectedFound("a string", j));
        v = j.get<std::string>();
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float>> : PlainCodec {
    static std::string kind() { return "vec" + std::to_string(N); }
    static nlohmann::json toJson(const glm::vec<N, float>& v) { return codec_detail::vecJson<N>(v); }
    static void fromJson(glm::vec<N, float>& v, const nlohmann::json& j, BuildContext&) { v = codec_detail::vec<N>(j); }
};

template <>
struct FieldCodec<EulerAngles> : PlainCodec {
    static std::string kind() { return "euler"; }
    // Has the same three-number shape as a vec3; only kind() tells a reader of the field that the
    // numbers are angles.
    static nlohmann::json toJson(const EulerAngles& v) { return codec_detail::vecJson<3>(v.degrees); }
    static void fromJson(EulerAngles& v, const nlohmann::json& j, BuildContext&) { v.degrees = codec_detail::vec<3>(j); }
};

template <>
struct FieldCodec<Color> : PlainCodec {
    static std::string kind() { return "color"; }
    // Writes four numbers whichever spelling the colour was read from, so "#RRGGBB" comes back as
    // an array with alpha.
    static nlohmann::json toJson(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
    static void fromJson(Color& v, const nlohmann::json& j, BuildContext&) { v = colorFromJson(j); }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCodec {
    static std::string kind() { return "enum"; }
    static nlohmann::json toJson(E v) {
        if (const char* n = enumName(v)) return n;
        // A value without a name is still written, as its number, so the dump does not lose it.
        return static_cast<int>(v);
    }
    static void fromJson(E& v, const nlohmann::json& j, BuildContext&) {
        if (j.is_string()) {
            if (!enumFromName(j.get<std::string>(), v))
                throw FieldFault("unknown value \"" + j.get<std::string>() + "\" (one of: " + enumNameList<E>() + ")");
            return;
        }
        // Refuses 2.0 as well as 2.5, since a number written with a fraction is stored as floating
        // point.
        if (!j.is_number_integer()) throw FieldFault(expectedFound("a name or an integer", j));
        const int number = codec_detail::integer(j);
        const E candidate = static_cast<E>(number);
        // The number counts only if it belongs to a named enumerator, and v is assigned after that
        // check, so an unknown number leaves the field as it was.
        if (!enumName(candidate)) throw FieldFault("no value numbered " + std::to_string(number));
        v = candidate;
    }
};

// Does not derive from PlainCodec, because a handle has to be redirected when its holder is copied
// and labelled with the field it sits in.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static std::string kind() {
        if constexpr (std::is_same_v<T, SceneObject>) return "Ref<SceneObject>";
        else return "Ref<" + T::staticType().name + ">";
    }
    static nlohmann::json toJson(const Ref<T>& r) {
        T* t = r.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) return referenceJson(*t, nullptr);
        else return referenceJson(t->object(), t);
    }
    static void fromJson(Ref<T>& r, const nlohmann::json& j, BuildContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        std::string id, type;
        codec_detail::parseRef(j, id, type);
        // Puts the split text back together, because the last part may be an object's name as well
        // as a type: "#Door/Hinge" gives id "Door", type "Hinge" and whole "Door/Hinge". Only the
        // registry lookup below tells which reading to try.
        const std::string whole = type.empty() ? id : id + "/" + type;
        const bool namesType = !type.empty() && TypeRegistry::instance().find(type) != nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            // An object path whose last name is also a type name still names the object.
            if (namesType) {
                try {
                    r = Ref<T>(&ctx.resolveObject(whole));
                    return;
                } catch (const FieldFault&) {
                    // The path did not lead to an object and its last part is a registered type,
                    // so the message explains the mix-up instead of reporting a missing object.
                    throw FieldFault("\"#" + whole + "\" names a component; this field holds an object");
                }
            }
            r = Ref<T>(&ctx.resolveObject(whole));
        } else {
            T* target = nullptr;
            if (!namesType) {
                // "#id" or an object path: the first component of the field's type there. An
                // unknown last part of "#id/Type" is a fault of the type when "#id" exists.
                SceneObject* o = nullptr;
                try {
                    o = &ctx.resolveObject(whole);
                } catch (const FieldFault&) {
                    // With no type part there is only one reading, and the fault of resolveObject
                    // already describes it.
                    if (type.empty()) throw;
                    // Called for its fault alone: if "#Door" is missing too, this throws and
                    // reports the object. If it is found, the object is fine and the next line
                    // blames the last part.
                    ctx.resolveObject(id);
                    throw FieldFault("object \"#" + id + "\" has no " + type);
                }
                target = o->get<T>();
                if (!target) throw FieldFault("object \"#" + whole + "\" has no " + T::staticType().name);
            } else {
                // A registered type name makes the last part a component, so only id is resolved
                // as an object.
                SceneObject& o = ctx.resolveObject(id);
                Component* c = codec_detail::findComponent(o, type);
                if (!c) throw FieldFault("object \"#" + id + "\" has no " + type);
                // The component was found by the name in the file, which need not suit the field.
                // The cast accepts T and types derived from it; anything else is reported as the
                // wrong type, apart from a component that is not there.
                target = dynamic_cast<T*>(c);
                if (!target) throw FieldFault("\"#" + whole + "\" is not a " + T::staticType().name);
            }
            // Reached only with a target that was found and has the right type; a fault on the way
            // leaves the handle as it was.
            r = Ref<T>(target);
        }
    }
    static void remap(Ref<T>& r, const RefRemap& map) { map.apply(r); }
    // Stores the holder and field name that a missing-reference message later shows for this
    // handle.
    static void label(Ref<T>& r, const Component* holder, const char* field) { r.label(holder, field); }
};

// Uses the empty remap() of PlainCodec because assets are shared: a copied object keeps pointing
// at the same one.
template <class T>
struct FieldCodec<AssetRef<T>> : PlainCodec {
    static std::string kind() { return std::string("Asset<") + T::kAssetKind + ">"; }
    static nlohmann::json toJson(const AssetRef<T>& a) {
        if (!a) return nullptr;
        return std::string("@") + T::kAssetKind + "/" + a.name();
    }
    static void fromJson(AssetRef<T>& a, const nlohmann::json& j, BuildContext& ctx) {
        if (j.is_null()) {
            a = {};
            return;
        }
        std::string name = codec_detail::parseAsset(j, T::kAssetKind);
        AssetDatabase& db = ctx.assets();
        try {
            if constexpr (std::is_same_v<T, ObjectTemplate>) {
                a = AssetRef<T>(db.objectTemplate(name), name);
                // Comes after the load, so a template that failed to load is not noted.
                ctx.noteTemplate(name);
            } else if constexpr (std::is_same_v<T, Material>) {
                a = AssetRef<T>(db.material(name), name);
            } else if constexpr (std::is_same_v<T, Sprite>) {
                a = AssetRef<T>(db.sprite(name), name);
            } else {
                // Any T not handled above is taken to be a settings type. The database returns the
                // common base, so the actual type has to be checked before the handle is made.
                auto base = db.settings(name);
                auto typed = std::dynamic_pointer_cast<const T>(base);
                if (!typed)
                    throw FieldFault("settings asset \"" + name + "\" is a " + base->typeName() + ", not a " + T::staticType().name);
                a = AssetRef<T>(typed, name);
            }
        } catch (const LoadError& e) {
            // Turned into a FieldFault so that the enclosing decoders, which catch only that type,
            // can add their element index. The text of e keeps the place inside the asset's own
            // file.
            throw FieldFault(std::string("cannot load \"@") + T::kAssetKind + "/" + name + "\": " + e.what());
        }
    }
};

// Applies the item codec to each element and takes kHasRefs from it, so lists nest: a list of int
// lists has the kind "list<list<int>>".
template <class T>
struct FieldCodec<std::vector<T>> {
    using Item = FieldCodec<T>;
    static constexpr bool kHasRefs = Item::kHasRefs;
    static std::string kind() { return "list<" + Item::kind() + ">"; }
    static nlohmann::json toJson(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(Item::toJson(e));
        return a;
    }
    static void fromJson(std::vector<T>& v, const nlohmann::json& j, BuildContext& ctx) {
        if (!j.is_array()) throw FieldFault(expectedFound("an array", j));
        // Decodes into a separate vector that replaces v only at the end, so a fault in a late
        // element does not leave a half-read list behind.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (std::is_same_v<T, bool>) {
                    // std::vector<bool> hands out proxies, not bool&, so the element is decoded
                    // into a local and then copied.
                    bool b = false;
                    Item::fromJson(b, j[i], ctx);
                    out[i] = b;
                } else {
                    Item::fromJson(out[i], j[i], ctx);
                }
            } catch (const FieldFault& f) {
                // Each nesting level adds its own index: a fault at [2][1] gets 1 from the inner
                // list, then 2 from the outer.
                throw f.within(i);
            }
        }
        v = std::move(out);
    }
    // The constexpr test drops the loop for items without handles. It also keeps std::vector<bool>
    // compiling, whose proxies cannot bind to auto&.
    static void remap(std::vector<T>& v, const RefRemap& map) {
        if constexpr (kHasRefs)
            for (auto& e : v) Item::remap(e, map);
    }
    // Elements share the list's field name, so a missing-reference message names the list but not
    // the index.
    static void label(std::vector<T>& v, const Component* holder, const char* field) {
        if constexpr (kHasRefs)
            for (auto& e : v) Item::label(e, holder, field);
    }
};

} // namespace platform::core
