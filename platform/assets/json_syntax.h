// Text-level helpers behind JsonDocument: byte offsets turned into lines and columns, the start
// of each key and value in text the parser has accepted, and a plain-words description of the
// first syntax fault in text it has refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/data_error.h"

namespace platform::assets {

// 3 when `text` starts with a UTF-8 byte order mark, else 0. The mark is not part of line 1.
std::size_t byteOrderMarkLength(std::string_view text);

// Converts byte offsets of one text to locations. Cheapest when offsets come in increasing order,
// as they do while parsing; an earlier offset restarts the count from the top. The text must
// outlive the counter.
class LineCounter {
public:
    explicit LineCounter(std::string_view text);

    // The location of the character that starts at byte `offset` (clamped to the end of the text).
    Location at(std::size_t offset);

private:
    void restart();

    std::string_view m_text;
    std::size_t m_offset = 0;
    Location m_location;
};

// One-off conversion of a byte offset; error paths use it.
Location locationOf(std::string_view text, std::size_t offset);

// Walks the key and value tokens of JSON text in document order, in step with a parser's events.
// It trusts the text up to each token it returns to be valid, so it only ever runs behind a
// parser that has accepted that token. The text must outlive the walker.
class TokenWalker {
public:
    struct Token {
        std::size_t offset = 0;
        std::string_view text;  // the bracket alone for '{' and '['
    };

    explicit TokenWalker(std::string_view text);

    // The next key or value after the previous one; whitespace, ',', ':' and closing brackets are
    // skipped, since no key or value starts there. At the end of the text, an empty token there.
    Token next();

private:
    std::string_view m_text;
    std::size_t m_offset = 0;
};

struct SyntaxFault {
    std::size_t offset = 0;  // byte offset of the offending character or token
    std::string message;
};

// The first syntax fault of `text` read as strict JSON (an optional UTF-8 byte order mark, no
// comments, no trailing commas), described in plain words; nullopt when the text is valid JSON.
// Numbers too large for a double are valid here: the parser refuses those itself.
std::optional<SyntaxFault> findSyntaxFault(std::string_view text);

} // namespace platform::assets
