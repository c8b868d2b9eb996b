// How each kind of reflected field is read from a data file, written to the state dump, copied
// and remapped: bool, int, float, string, 2/3/4-vectors, colours, named enums, handles to objects
// and components, shared assets, and lists of all of these.
#pragma once

#include <climits>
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
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/ref_remap.h"
#include "platform/core/scene_object.h"

namespace platform::core {

// Euler angles in degrees, for fields that hold a rotation rather than a direction.
struct EulerAngles {
    glm::vec3 degrees{0.0f};
    bool operator==(const EulerAngles&) const = default;
};

template <class T, class = void>
struct FieldCodec; // no codec: the type cannot be a reflected field

namespace codec_detail {
[[noreturn]] void fault(const std::string& text);
const char* jsonKind(const nlohmann::json& j);
float number(const nlohmann::json& j);
template <int N>
glm::vec<N, float> vec(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != N) fault("expected an array of " + std::to_string(N) + " numbers, got " + jsonKind(j));
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw FieldFault(std::string("expected a number, got ") + jsonKind(j[i]), "[" + std::to_string(i) + "]");
        v[i] = j[i].get<float>();
    }
    return v;
}
template <int N>
nlohmann::json vecJson(const glm::vec<N, float>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}
Color color(const nlohmann::json& j);
// Splits "#id" or "#id/Type"; throws FieldFault on anything else.
void parseRef(const nlohmann::json& j, std::string& id, std::string& type);
// Splits "@kind/name" and checks the kind.
std::string parseAsset(const nlohmann::json& j, const char* kind);
Component* findComponent(SceneObject& o, const std::string& typeName);
nlohmann::json refJson(const SceneObject* o, const Component* c);
} // namespace codec_detail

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
        if (!j.is_boolean()) codec_detail::fault(std::string("expected true or false, got ") + codec_detail::jsonKind(j));
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> : PlainCodec {
    static std::string kind() { return "int"; }
    static nlohmann::json toJson(int v) { return v; }
    static void fromJson(int& v, const nlohmann::json& j, BuildContext&) {
        if (!j.is_number_integer()) codec_detail::fault(std::string("expected an integer, got ") + codec_detail::jsonKind(j));
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                   : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX))
            codec_detail::fault("integer out of range");
        v = j.get<int>();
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
        if (!j.is_string()) codec_detail::fault(std::string("expected a string, got ") + codec_detail::jsonKind(j));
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
    static nlohmann::json toJson(const EulerAngles& v) { return codec_detail::vecJson<3>(v.degrees); }
    static void fromJson(EulerAngles& v, const nlohmann::json& j, BuildContext&) { v.degrees = codec_detail::vec<3>(j); }
};

template <>
struct FieldCodec<Color> : PlainCodec {
    static std::string kind() { return "color"; }
    static nlohmann::json toJson(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
    static void fromJson(Color& v, const nlohmann::json& j, BuildContext&) { v = codec_detail::color(j); }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCodec {
    static std::string kind() { return "enum"; }
    static nlohmann::json toJson(E v) {
        if (const char* n = enumName(v)) return n;
        return static_cast<int>(v);
    }
    static void fromJson(E& v, const nlohmann::json& j, BuildContext&) {
        if (j.is_string()) {
            if (!enumFromName(j.get<std::string>(), v))
                codec_detail::fault("unknown value \"" + j.get<std::string>() + "\" (one of: " + enumNameList<E>() + ")");
            return;
        }
        if (!j.is_number_integer()) codec_detail::fault(std::string("expected a name or an integer, got ") + codec_detail::jsonKind(j));
        const E candidate = static_cast<E>(j.get<int>());
        if (!enumName(candidate)) codec_detail::fault("no value numbered " + std::to_string(j.get<int>()));
        v = candidate;
    }
};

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
        if constexpr (std::is_same_v<T, SceneObject>) return codec_detail::refJson(t, nullptr);
        else return codec_detail::refJson(&t->object(), t);
    }
    static void fromJson(Ref<T>& r, const nlohmann::json& j, BuildContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        std::string id, type;
        codec_detail::parseRef(j, id, type);
        const std::string whole = type.empty() ? id : id + "/" + type;
        const bool namesType = !type.empty() && TypeRegistry::instance().find(type) != nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            // An object path whose last name is also a type name still names the object.
            if (namesType) {
                try {
                    r = Ref<T>(&ctx.resolveObject(whole));
                    return;
                } catch (const FieldFault&) {
                    codec_detail::fault("\"#" + whole + "\" names a component; this field holds an object");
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
                    if (type.empty()) throw;
                    ctx.resolveObject(id);
                    codec_detail::fault("object \"#" + id + "\" has no " + type);
                }
                target = o->get<T>();
                if (!target) codec_detail::fault("object \"#" + whole + "\" has no " + T::staticType().name);
            } else {
                SceneObject& o = ctx.resolveObject(id);
                Component* c = codec_detail::findComponent(o, type);
                if (!c) codec_detail::fault("object \"#" + id + "\" has no " + type);
                target = dynamic_cast<T*>(c);
                if (!target) codec_detail::fault("\"#" + whole + "\" is not a " + T::staticType().name);
            }
            r = Ref<T>(target);
        }
    }
    static void remap(Ref<T>& r, const RefRemap& map) { map.apply(r); }
    static void label(Ref<T>& r, const Component* holder, const char* field) { r.label(holder, field); }
};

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
                ctx.noteTemplate(name);
            } else if constexpr (std::is_same_v<T, Material>) {
                a = AssetRef<T>(db.material(name), name);
            } else if constexpr (std::is_same_v<T, Sprite>) {
                a = AssetRef<T>(db.sprite(name), name);
            } else {
                auto base = db.settings(name);
                auto typed = std::dynamic_pointer_cast<const T>(base);
                if (!typed)
                    codec_detail::fault("settings asset \"" + name + "\" is a " + base->typeName() + ", not a " + T::staticType().name);
                a = AssetRef<T>(typed, name);
            }
        } catch (const LoadError& e) {
            codec_detail::fault(std::string("cannot load \"@") + T::kAssetKind + "/" + name + "\": " + e.what());
        }
    }
};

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
        if (!j.is_array()) codec_detail::fault(std::string("expected a list, got ") + codec_detail::jsonKind(j));
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = false;
                    Item::fromJson(b, j[i], ctx);
                    out[i] = b;
                } else {
                    Item::fromJson(out[i], j[i], ctx);
                }
            } catch (const FieldFault& f) {
                throw FieldFault(f.what(), "[" + std::to_string(i) + "]" + f.subpath());
            }
        }
        v = std::move(out);
    }
    static void remap(std::vector<T>& v, const RefRemap& map) {
        if constexpr (kHasRefs)
            for (auto& e : v) Item::remap(e, map);
    }
    static void label(std::vector<T>& v, const Component* holder, const char* field) {
        if constexpr (kHasRefs)
            for (auto& e : v) Item::label(e, holder, field);
    }
};

} // namespace platform::core
