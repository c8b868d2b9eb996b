// The address of one value inside a JSON document, as loading errors print it:
// `objects[3].components[1].fields.gameMng`. The root is the empty path and prints as "". The one
// path type of data-file faults: readers, field decoders and load errors all carry it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::core {

class JsonPath {
public:
    // An object key or an array index.
    using Segment = std::variant<std::string, std::size_t>;

    // The root of a document.
    JsonPath() = default;

    // This path extended by an object member; the path itself is unchanged.
    JsonPath child(std::string_view key) const {
        JsonPath result = *this;
        result.m_segments.emplace_back(std::string(key));
        return result;
    }
    // This path extended by an array element; the path itself is unchanged.
    JsonPath child(std::size_t index) const {
        JsonPath result = *this;
        result.m_segments.emplace_back(index);
        return result;
    }
    // This path followed by the segments of `rest`, a path relative to this one's value.
    JsonPath joined(const JsonPath& rest) const {
        JsonPath result = *this;
        result.m_segments.insert(result.m_segments.end(), rest.m_segments.begin(), rest.m_segments.end());
        return result;
    }
    // The path without its last segment; the root's parent is the root.
    JsonPath parent() const {
        JsonPath result = *this;
        if (!result.m_segments.empty()) result.m_segments.pop_back();
        return result;
    }

    // True for the document root, the path with no segments.
    bool isRoot() const { return m_segments.empty(); }
    // The segments from the root down; valid while the path lives unchanged.
    const std::vector<Segment>& segments() const { return m_segments; }

    // Dotted form: identifier keys as `.name`, other keys as `["my key"]`, indices as `[3]`; no
    // leading dot, so the root is "" and a path starting at an array reads `[3].name`.
    std::string str() const {
        std::string out;
        for (const Segment& segment : m_segments) {
            if (const std::size_t* index = std::get_if<std::size_t>(&segment)) {
                out += '[';
                out += std::to_string(*index);
                out += ']';
                continue;
            }
            const std::string& key = std::get<std::string>(segment);
            if (isIdentifier(key)) {
                if (!out.empty()) out += '.';
                out += key;
            } else {
                out += '[';
                appendQuoted(out, key);
                out += ']';
            }
        }
        return out;
    }

    // Same segments; a key "2" and an index 2 differ.
    friend bool operator==(const JsonPath&, const JsonPath&) = default;

private:
    static bool isIdentifier(std::string_view key) {
        if (key.empty()) return false;
        auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
        if (!letter(key.front())) return false;
        for (char c : key)
            if (!letter(c) && !(c >= '0' && c <= '9')) return false;
        return true;
    }

    // JSON string syntax, so a quoted key reads back as the key written in the file.
    static void appendQuoted(std::string& out, std::string_view key) {
        static constexpr char hex[] = "0123456789abcdef";
        out += '"';
        for (char c : key) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
        out += '"';
    }

    std::vector<Segment> m_segments;
};

} // namespace platform::core
