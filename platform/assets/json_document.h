// A parsed data file that remembers where each of its values stands, so that a loader can report
// a fault at the line and column of the very value it concerns.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/data_error.h"
#include "platform/assets/json_path.h"

namespace platform::assets {

class JsonDocument {
public:
    // Deepest nesting of arrays and objects accepted. Data files stay far below it; it keeps a
    // hostile or broken file from exhausting the stack.
    static constexpr std::size_t maxDepth = 256;
    // The largest data file read, and the most values (numbers, strings, arrays, objects, ...) one
    // may hold: what a file may cost in memory stays bounded whatever it holds.
    static constexpr std::size_t maxFileBytes = 4u << 20;
    static constexpr std::size_t maxValues = 250000;

    // Parses strict JSON (an optional UTF-8 byte order mark; no comments, no trailing commas).
    // Throws DataError naming `fileName` on a syntax fault, a duplicate key in one object, a
    // number too large for a double, nesting deeper than maxDepth or more than maxValues values.
    static JsonDocument parse(std::string text, std::string fileName);
    // Reads and parses `file`; messages name it as `file.string()`. Throws DataError when the file
    // is missing, not a regular file, larger than maxFileBytes, unreadable or not valid as for
    // parse().
    static JsonDocument load(const std::filesystem::path& file);

    // Movable, not copyable; cursors and references into a document end when it moves or dies.
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument() = default;

    // The file name that messages show.
    const std::string& fileName() const { return m_fileName; }
    // The parsed value; valid while the document lives.
    const nlohmann::json& root() const { return m_root; }

    // Where the value at `path` starts. For a path that does not exist, where its nearest existing
    // ancestor starts, which is the place to report a missing field.
    Location locate(const JsonPath& path) const;
    // Where the key of the member at `path` starts; for the root and array elements, where the
    // value starts. Absent paths fall back as in locate().
    Location locateKey(const JsonPath& path) const;

    // Throws DataError for `path` at locate(path).
    [[noreturn]] void fail(const JsonPath& path, std::string fault) const;
    // Throws DataError for `path` at locateKey(path); for faults of the key itself, such as an
    // unknown field name.
    [[noreturn]] void failAtKey(const JsonPath& path, std::string fault) const;

private:
    friend class JsonCursor;
    class Builder;

    // Where one value (and its key, for an object member) starts. Children are in document order
    // so that member walks and first-fault reports follow the file, not the sorted json object.
    struct Node {
        Location at;
        Location keyAt;
        std::string key;  // the member's key; empty for array elements and the root
        std::vector<Node> children;
    };

    JsonDocument() = default;

    // The node of `path` or of its nearest existing ancestor; `exact` (if given) tells which.
    const Node& nearestNode(const JsonPath& path, bool* exact = nullptr) const;
    // The child of an object's node with that key, or null.
    static const Node* findMember(const Node& object, std::string_view key);

    std::string m_fileName;
    nlohmann::json m_root;
    Node m_rootNode;
};

} // namespace platform::assets
