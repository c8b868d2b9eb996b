#include "platform/assets/json_document.h"

#include <optional>
#include <utility>

#include "platform/assets/json_syntax.h"
#include "platform/storage/file_io.h"

namespace platform::assets {

using nlohmann::json;

// The SAX handler: builds the json value and, beside it, the tree of positions. The parser's
// events carry no positions, so a TokenWalker moves through the same text in step: every key or
// value event consumes exactly one token, in document order.
class JsonDocument::Builder {
public:
    explicit Builder(std::string_view text) : m_text(text), m_tokens(text), m_lines(text) {}

    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(json::number_integer_t value) { return scalar(value); }
    bool number_unsigned(json::number_unsigned_t value) { return scalar(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return scalar(value); }
    bool string(json::string_t& value) { return scalar(std::move(value)); }
    bool binary(json::binary_t&) { return false; }  // JSON text has no binary values

    bool start_object(std::size_t) { return open(json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }

    bool key(json::string_t& key) {
        const Location at = nextLocation();
        Frame& object = m_stack.back();
        // The json object answers in log time; the scan for where the first one stood runs only
        // on the error path.
        if (object.value.contains(key)) {
            const Node* first = findMember(object.node, key);
            refuse(pathOfFrames(m_stack.size() - 1).child(key), at,
                   "duplicate key '" + key + "', first at line " + std::to_string(first->keyAt.line) +
                       ", column " + std::to_string(first->keyAt.column));
            return false;
        }
        object.key = std::move(key);
        object.keyAt = at;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const json::exception& error) {
        // 406 is a number the lexer accepted but a double cannot hold; the text itself is valid
        // JSON, so the syntax check would find nothing to say about it.
        if (error.id == 406) {
            const TokenWalker::Token number = m_tokens.next();
            refuse(pathOfFrames(m_stack.size()), m_lines.at(number.offset),
                   "number " + std::string(number.text) + " is out of range");
            return false;
        }
        m_parserPosition = position;
        m_parserMessage = error.what();
        return false;
    }

    // After a refused parse: the DataError that says why.
    DataError failure(const std::string& fileName) const {
        if (m_fault) return DataError(fileName, m_fault->path, m_fault->at, m_fault->message);
        if (std::optional<SyntaxFault> syntax = findSyntaxFault(m_text))
            return DataError(fileName, {}, locationOf(m_text, syntax->offset), syntax->message);
        // The two readers of JSON disagree; say what the parser said rather than nothing.
        const std::size_t offset = m_parserPosition > 0 ? m_parserPosition - 1 : 0;
        return DataError(fileName, {}, locationOf(m_text, offset), "invalid JSON (" + m_parserMessage + ")");
    }

    JsonDocument finish(std::string fileName) {
        JsonDocument document;
        document.m_fileName = std::move(fileName);
        document.m_root = std::move(m_root);
        document.m_rootNode = std::move(m_rootNode);
        return document;
    }

private:
    // An object or array still being filled. Finished values move into their parent only when
    // complete, so nothing points into a vector that may still grow.
    struct Frame {
        json value;
        Node node;
        std::string key;  // objects: the key whose value comes next
        Location keyAt;
    };

    struct Fault {
        JsonPath path;
        Location at;
        std::string message;
    };

    Location nextLocation() { return m_lines.at(m_tokens.next().offset); }

    // Counts one more value; false (with the fault noted) past maxValues.
    bool countValue(const Location& at) {
        if (++m_values <= maxValues) return true;
        refuse(pathOfFrames(m_stack.size()), at, "more than " + std::to_string(maxValues) + " values in one file");
        return false;
    }

    bool scalar(json value) {
        Node node;
        node.at = nextLocation();
        if (!countValue(node.at)) return false;
        place(std::move(value), std::move(node));
        return true;
    }

    bool open(json container) {
        Node node;
        node.at = nextLocation();
        if (!countValue(node.at)) return false;
        if (m_stack.size() >= maxDepth) {
            refuse(pathOfFrames(m_stack.size()), node.at,
                   "nested deeper than " + std::to_string(maxDepth) + " levels");
            return false;
        }
        m_stack.push_back(Frame{std::move(container), std::move(node), {}, {}});
        return true;
    }

    bool close() {
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        place(std::move(frame.value), std::move(frame.node));
        return true;
    }

    void place(json value, Node node) {
        if (m_stack.empty()) {
            node.keyAt = node.at;
            m_root = std::move(value);
            m_rootNode = std::move(node);
            return;
        }
        Frame& parent = m_stack.back();
        if (parent.value.is_object()) {
            node.key = parent.key;
            node.keyAt = parent.keyAt;
            parent.value.get_ref<json::object_t&>().emplace(std::move(parent.key), std::move(value));
        } else {
            node.keyAt = node.at;
            parent.value.get_ref<json::array_t&>().push_back(std::move(value));
        }
        parent.node.children.push_back(std::move(node));
    }

    // The path of the value that goes next into frame `count - 1`: each open object contributes
    // its pending key, each open array the index of the element in progress.
    JsonPath pathOfFrames(std::size_t count) const {
        JsonPath path;
        for (std::size_t i = 0; i < count; ++i) {
            const Frame& frame = m_stack[i];
            path = frame.value.is_object() ? path.child(frame.key) : path.child(frame.node.children.size());
        }
        return path;
    }

    void refuse(JsonPath path, Location at, std::string message) {
        m_fault = Fault{std::move(path), at, std::move(message)};
    }

    std::string_view m_text;
    TokenWalker m_tokens;
    LineCounter m_lines;
    std::vector<Frame> m_stack;
    json m_root;
    Node m_rootNode;
    std::optional<Fault> m_fault;
    std::size_t m_parserPosition = 0;
    std::string m_parserMessage;
    std::size_t m_values = 0;
};

JsonDocument JsonDocument::parse(std::string text, std::string fileName) {
    Builder builder(text);
    if (!json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/false))
        throw builder.failure(fileName);
    return builder.finish(std::move(fileName));
}

JsonDocument JsonDocument::load(const std::filesystem::path& file) {
    storage::ReadResult read = storage::readFileText(file, maxFileBytes);
    if (read.missing) throw DataError(file.string(), {}, {}, "file not found");
    if (!read.error.empty()) throw DataError(file.string(), {}, {}, "cannot read the file: " + read.error);
    return parse(std::move(read.contents), file.string());
}

const JsonDocument::Node* JsonDocument::findMember(const Node& object, std::string_view key) {
    for (const Node& child : object.children)
        if (child.key == key) return &child;
    return nullptr;
}

const JsonDocument::Node& JsonDocument::nearestNode(const JsonPath& path, bool* exact) const {
    if (exact) *exact = false;
    const Node* node = &m_rootNode;
    const json* value = &m_root;
    for (const JsonPath::Segment& segment : path.segments()) {
        if (const std::size_t* index = std::get_if<std::size_t>(&segment)) {
            if (!value->is_array() || *index >= value->size()) return *node;
            node = &node->children[*index];
            value = &(*value)[*index];
        } else {
            const std::string& key = std::get<std::string>(segment);
            if (!value->is_object()) return *node;
            const Node* member = findMember(*node, key);
            if (!member) return *node;
            node = member;
            value = &value->find(key).value();
        }
    }
    if (exact) *exact = true;
    return *node;
}

Location JsonDocument::locate(const JsonPath& path) const { return nearestNode(path).at; }

Location JsonDocument::locateKey(const JsonPath& path) const {
    bool exact = false;
    const Node& node = nearestNode(path, &exact);
    return exact ? node.keyAt : node.at;
}

void JsonDocument::fail(const JsonPath& path, std::string fault) const {
    throw DataError(m_fileName, path, locate(path), std::move(fault));
}

void JsonDocument::failAtKey(const JsonPath& path, std::string fault) const {
    throw DataError(m_fileName, path, locateKey(path), std::move(fault));
}

} // namespace platform::assets
