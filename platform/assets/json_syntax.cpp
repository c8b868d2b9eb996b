/*
 * Turns byte offsets into lines and columns, and steps through the keys and values of JSON text
 * that a parser has already accepted. Both classes hold a view of the text and a cursor that
 * starts behind any byte order mark. The counter can go back by counting again from the top, while
 * the walker only moves forward.
 */
#include "platform/assets/json_syntax.h"

#include <algorithm>

namespace platform::assets {

namespace {

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::size_t byteOrderMarkLength(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

LineCounter::LineCounter(std::string_view text) : m_text(text) { restart(); }

void LineCounter::restart() {
    m_offset = byteOrderMarkLength(m_text);
    m_location = Location{1, 1};
}

Location LineCounter::at(std::size_t offset) {
    offset = std::min(offset, m_text.size());
    if (offset < m_offset) restart();
    for (; m_offset < offset; ++m_offset) {
        const auto byte = static_cast<unsigned char>(m_text[m_offset]);
        if (byte == '\n') {
            ++m_location.line;
            m_location.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // Only lead bytes start a character; continuation bytes belong to the one before.
            ++m_location.column;
        }
    }
    return m_location;
}

Location locationOf(std::string_view text, std::size_t offset) { return LineCounter(text).at(offset); }

TokenWalker::TokenWalker(std::string_view text) : m_text(text), m_offset(byteOrderMarkLength(text)) {}

TokenWalker::Token TokenWalker::next() {
    const std::size_t n = m_text.size();
    auto separator = [](char c) { return isWhitespace(c) || c == ',' || c == ':' || c == ']' || c == '}'; };
    while (m_offset < n && separator(m_text[m_offset])) ++m_offset;
    const std::size_t start = m_offset;
    if (start < n) {
        const char first = m_text[start];
        if (first == '{' || first == '[') {
            ++m_offset;
        } else if (first == '"') {
            // The parser has checked this string, so an unescaped quote ends it.
            for (++m_offset; m_offset < n; ++m_offset) {
                if (m_text[m_offset] == '\\') {
                    // Steps onto the escaped character and the loop steps past it, so \" does not
                    // end the string.
                    ++m_offset;
                } else if (m_text[m_offset] == '"') {
                    ++m_offset;
                    break;
                }
            }
            // A backslash as the last byte would leave the offset one past the end.
            m_offset = std::min(m_offset, n);
        } else {
            auto ends = [&](char c) { return separator(c) || c == '{' || c == '[' || c == '"'; };
            while (m_offset < n && !ends(m_text[m_offset])) ++m_offset;
        }
    }
    return Token{start, m_text.substr(start, m_offset - start)};
}

} // namespace platform::assets
