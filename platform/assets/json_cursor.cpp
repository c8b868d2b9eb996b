/*
 * Reads typed values out of a parsed document while tracking where each one stands. A cursor pairs
 * a json value with the position node of the same value; find, at and the forEach walks step both
 * together and extend the path. The typed reads test the kind first, then the range or length, and
 * only then convert. The failures end in fail or failAtKey, which take the position straight from
 * the node instead of searching for the path again.
 */
#include "platform/assets/json_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/json_kind.h"

namespace platform::assets {

JsonCursor::JsonCursor(const JsonDocument& document)
    : JsonCursor(&document, JsonPath(), &document.m_root, &document.m_rootNode) {}

JsonCursor::JsonCursor(const JsonDocument* document, JsonPath path, const nlohmann::json* value, const Node* node)
    : m_document(document), m_path(std::move(path)), m_value(value), m_node(node) {}

// `value` and `node` must belong to the same member: the kind is read from one and the position
// from the other. Both are kept as pointers, so neither may be a temporary.
JsonCursor JsonCursor::member(const std::string& key, const nlohmann::json& value, const Node& node) const {
    return JsonCursor(m_document, m_path.child(key), &value, &node);
}

void JsonCursor::fail(std::string fault) const {
    throw DataError(m_document->fileName(), m_path, m_node->at, std::move(fault));
}

void JsonCursor::failAtKey(std::string fault) const {
    // For the root and for array elements the document sets keyAt equal to the value's start, so
    // this also works on values without a key.
    throw DataError(m_document->fileName(), m_path, m_node->keyAt, std::move(fault));
}

void JsonCursor::failType(std::string_view expected) const {
    fail(core::expectedFound(expected, *m_value));
}

void JsonCursor::requireObject() const {
    if (!isObject()) failType("an object");
}

void JsonCursor::requireArray() const {
    if (!isArray()) failType("an array");
}

bool JsonCursor::has(std::string_view key) const {
    // Without this check, a value that is no object would just answer false, and a wrong type
    // would pass for an absent member.
    requireObject();
    return m_value->contains(key);
}

std::optional<JsonCursor> JsonCursor::find(std::string_view key) const {
    requireObject();
    const Node* node = JsonDocument::findMember(*m_node, key);
    if (!node) return std::nullopt;
    // The document's builder adds a json member and its node together, so a key found among the
    // nodes is also in the json object and the lookup needs no end test.
    return member(node->key, m_value->find(key).value(), *node);
}

JsonCursor JsonCursor::operator[](std::string_view key) const {
    if (std::optional<JsonCursor> found = find(key)) return std::move(*found);
    // Reported at this object, since an absent member has no position. fail does not return, so no
    // value is needed after it.
    fail("missing field '" + std::string(key) + "'");
}

JsonCursor JsonCursor::at(std::size_t index) const {
    requireArray();
    if (index >= m_value->size())
        fail("expected an element at index " + std::to_string(index) + ", but the array has " +
             std::to_string(m_value->size()));
    // Nodes and array elements are appended in step, so one index serves both, and the bounds test
    // above covers both.
    return JsonCursor(m_document, m_path.child(index), &(*m_value)[index], &m_node->children[index]);
}

std::size_t JsonCursor::size() const {
    if (!isArray() && !isObject()) failType("an array or an object");
    return m_value->size();
}

std::string JsonCursor::asString() const {
    if (!isString()) failType("a string");
    return m_value->get<std::string>();
}

int JsonCursor::asInt() const {
    if (!isNumber()) failType("an integer");
    // Refuses whole numbers too when they are written as 3.0 or 3e0, because the parser stores
    // those as floats.
    if (m_value->is_number_float()) fail(core::expectedFoundText("an integer", m_value->dump()));
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type. Read as signed, 18446744073709551615 would turn into -1 and seem
    // to be in range.
    const bool inRange = m_value->is_number_unsigned()
                             ? m_value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                             : m_value->get<std::int64_t>() >= lowest && m_value->get<std::int64_t>() <= highest;
    if (!inRange)
        fail("integer " + m_value->dump() + " is out of range (" + std::to_string(lowest) + " to " +
             std::to_string(highest) + ")");
    return static_cast<int>(m_value->get<std::int64_t>());
}

float JsonCursor::asFloat() const {
    if (!isNumber()) failType("a number");
    const double value = m_value->get<double>();
    // Tested before narrowing, because casting a double beyond float's range is undefined: 1e39
    // fits a double but exceeds float's maximum of about 3.4e38.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        fail("number " + m_value->dump() + " is out of range for a float");
    return static_cast<float>(value);
}

bool JsonCursor::asBool() const {
    if (!isBool()) failType("a boolean");
    return m_value->get<bool>();
}

template <int N>
glm::vec<N, float> JsonCursor::asVector() const {
    const std::string expected = "an array of " + std::to_string(N) + " numbers";
    if (!isArray()) failType(expected);
    if (m_value->size() != static_cast<std::size_t>(N))
        fail(core::expectedFoundText(expected, std::to_string(m_value->size()) + (m_value->size() == 1 ? " element" : " elements")));
    glm::vec<N, float> result(0.0f);
    // Going through at() gives each element its own path, so [1, "x", 3] read as a vec3 fails at
    // index 1 and not at the array.
    for (int i = 0; i < N; ++i) result[i] = at(static_cast<std::size_t>(i)).asFloat();
    return result;
}

glm::vec2 JsonCursor::asVec2() const { return asVector<2>(); }
glm::vec3 JsonCursor::asVec3() const { return asVector<3>(); }
glm::vec4 JsonCursor::asVec4() const { return asVector<4>(); }

void JsonCursor::forEachMember(
    const std::function<void(const std::string& key, const JsonCursor& value)>& visit) const {
    requireObject();
    // Walks the nodes because the json object sorts its keys; the value is then looked up by key.
    for (const Node& node : m_node->children) visit(node.key, member(node.key, m_value->find(node.key).value(), node));
}

void JsonCursor::forEachElement(const std::function<void(std::size_t index, const JsonCursor& element)>& visit) const {
    requireArray();
    for (std::size_t i = 0; i < m_value->size(); ++i) visit(i, at(i));
}

void JsonCursor::rejectUnknownKeys(std::initializer_list<std::string_view> allowed) const {
    requireObject();
    for (const Node& node : m_node->children) {
        if (std::find(allowed.begin(), allowed.end(), node.key) != allowed.end()) continue;
        // The member's own cursor is built so that the fault carries the unknown key's path and
        // position. The throw ends the loop, so one unknown key is reported per call.
        member(node.key, m_value->find(node.key).value(), node).failAtKey("unknown field '" + node.key + "'");
    }
}

} // namespace platform::assets
