// Typed, position-aware reading of a JsonDocument for loaders: every step knows its JSON path,
// and every wrong type, missing field or bad value throws a DataError at the offending value.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/data_error.h"
#include "platform/assets/json_document.h"
#include "platform/assets/json_path.h"

namespace platform::assets {

// A view of one value of a document. Cheap to make, and valid only while the document lives
// without moving. Failures name the file, the cursor's path and the value's line and column.
class JsonCursor {
public:
    // A cursor at the root of `document`.
    explicit JsonCursor(const JsonDocument& document);

    // The document this cursor reads and the path of its value in it.
    const JsonDocument& document() const { return *m_document; }
    const JsonPath& path() const { return m_path; }
    // The raw value, for what the typed reads do not cover (e.g. copying a subtree whole).
    const nlohmann::json& json() const { return *m_value; }
    // Where the value starts; where its key starts, for an object member.
    Location location() const { return m_node->at; }
    Location keyLocation() const { return m_node->keyAt; }

    // Type tests; they never fail.
    bool isNull() const { return m_value->is_null(); }
    bool isBool() const { return m_value->is_boolean(); }
    bool isNumber() const { return m_value->is_number(); }
    // A number written without fraction or exponent.
    bool isInteger() const { return m_value->is_number_integer(); }
    bool isString() const { return m_value->is_string(); }
    bool isArray() const { return m_value->is_array(); }
    bool isObject() const { return m_value->is_object(); }

    // Whether this object has the member; fails if this is not an object.
    bool has(std::string_view key) const;
    // The member, or nullopt when absent; fails if this is not an object.
    std::optional<JsonCursor> find(std::string_view key) const;
    // The member; fails "missing field 'key'" at this object when absent, or if this is not an object.
    JsonCursor operator[](std::string_view key) const;
    // Elements are reached with at(); this keeps `cursor[0]` from turning into a key lookup.
    JsonCursor operator[](std::size_t) const = delete;
    // The element; fails if this is not an array or the index is past its end.
    JsonCursor at(std::size_t index) const;
    // Number of elements or members; fails for anything but an array or an object.
    std::size_t size() const;

    // Each read fails with "expected <kind>, found <kind>" when the value has another type.
    // The string as written, decoded from its escapes (UTF-8).
    std::string asString() const;
    // Integers only: fails for numbers written with a fraction or exponent and outside int's range.
    int asInt() const;
    // Any number; fails when it is beyond float's range.
    float asFloat() const;
    // true or false only; no numbers or strings stand in for them.
    bool asBool() const;
    // Arrays of exactly 2, 3 or 4 numbers; a bad element fails at that element.
    glm::vec2 asVec2() const;
    glm::vec3 asVec3() const;
    glm::vec4 asVec4() const;

    // Calls `visit` for each member in the order the file lists them; fails if not an object.
    void forEachMember(const std::function<void(const std::string& key, const JsonCursor& value)>& visit) const;
    // Calls `visit` for each element in order; fails if not an array.
    void forEachElement(const std::function<void(std::size_t index, const JsonCursor& element)>& visit) const;
    // Fails "unknown field 'x'" at the key of the first member, in file order, not in `allowed`;
    // fails if not an object.
    void rejectUnknownKeys(std::initializer_list<std::string_view> allowed) const;

    // Throws DataError at this value.
    [[noreturn]] void fail(std::string fault) const;
    // Throws DataError at this member's key; for faults of the name rather than the value.
    [[noreturn]] void failAtKey(std::string fault) const;

private:
    using Node = JsonDocument::Node;

    JsonCursor(const JsonDocument* document, JsonPath path, const nlohmann::json* value, const Node* node);

    JsonCursor member(const std::string& key, const nlohmann::json& value, const Node& node) const;
    void requireObject() const;
    void requireArray() const;
    [[noreturn]] void failType(std::string_view expected) const;
    template <int N>
    glm::vec<N, float> asVector() const;

    const JsonDocument* m_document;
    JsonPath m_path;
    const nlohmann::json* m_value;
    const Node* m_node;
};

} // namespace platform::assets
