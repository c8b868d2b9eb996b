/*
 * Finds the first place where a text breaks strict JSON and words a message for it. The lexer cuts
 * one token at a time, and the loop in run() holds it against a single state that says what may
 * come next. A stack of open brackets tells objects from arrays and supplies the bracket to name
 * when the text stops early. A malformed string carries its fault inside its token, so a string in
 * the wrong place is reported for its place first. The first fault ends the run, so there is no
 * recovery to keep right.
 */
#include "platform/assets/json_syntax.h"

#include <algorithm>
#include <cctype>
#include <vector>

// Runs only after the parser has refused a text: the parser's own messages name tokens and parser
// states, so the text is read again by a grammar written out state by state, which can say in a
// hand editor's words what was expected at the first place it goes wrong.

namespace platform::assets {

namespace {

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters that belong to a number or a bare word. Taking the longest run of them makes `01`,
// `1.` or `truex` one bad token with one clear message instead of a confusing second error.
bool isWordChar(char c) {
    // The cast is needed because the <cctype> functions are undefined for negative values, which a
    // plain char can hold for bytes from 0x80 up.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '-';
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string hex4(unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(4, '0');
    // Fills from the last digit backwards, four bits at a time: 0x1F gives "001F". Bits above the
    // lowest sixteen would be dropped.
    for (int i = 3; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return out;
}

// Length of the well-formed UTF-8 sequence at `offset` (RFC 3629: no overlong forms, no encoded
// surrogates, nothing past U+10FFFF), or 0 when the bytes there are not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t offset) {
    auto byte = [&](std::size_t i) -> unsigned {
        // Past the end this yields 0x100, a value no byte can have, so a sequence cut off by the
        // end of the text fails the range tests below.
        return offset + i < text.size() ? static_cast<unsigned char>(text[offset + i]) : 0x100u;
    };
    auto tail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    // E0 and ED have to be tested before the wider range that contains them, because their second
    // byte is narrower. ED A0 80 would encode the surrogate U+D800, and A0 lies above the limit of
    // 9F, so the result is 0.
    if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF) return tail(1) && tail(2) ? 3 : 0;
    if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
}

// A character as a message shows it: printable ones quoted, invisible ones by code.
std::string describeCharacter(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    // The range leaves out the space and DEL, which would be invisible between quotes; they come
    // out as U+0020 and U+007F.
    if (byte > 0x20 && byte < 0x7F) return "'" + std::string(1, text[offset]) + "'";
    if (byte < 0x80) return "U+" + hex4(byte);
    const std::size_t length = utf8SequenceLength(text, offset);
    // Only the last two digits of hex4 are kept, so 0xFF is shown as "byte 0xFF".
    if (length == 0) return "byte 0x" + hex4(byte).substr(2) + " (not UTF-8)";
    return "'" + std::string(text.substr(offset, length)) + "'";
}

// RFC 8259 number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view word) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
        return i > start;
    };
    if (i < word.size() && word[i] == '-') ++i;
    // A leading zero takes just that one digit. For "01" the index stays at 1, no later part
    // matches the second digit, and the length test at the end refuses the word. A lone "-"
    // already fails in digits().
    if (i < word.size() && word[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < word.size() && word[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == word.size();
}

// Word covers numbers, literals and unquoted text alike; checkWord sorts them out later. Other is
// a single character that can start no token.
enum class TokenKind { End, BeginObject, EndObject, BeginArray, EndArray, Comma, Colon, String, Word, Other };

// The token spans the bytes from `offset` up to, but not including, `end`.
struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t offset = 0;
    std::size_t end = 0;
    std::optional<SyntaxFault> stringFault;  // a malformed string still lexes as a string
};

// What the grammar allows next; the states of a JSON reader written out by hand so that each
// refusal can say what was expected there.
enum class Want { TopValue, Value, ValueAfterComma, ValueOrEndArray, Key, KeyOrEndObject, Colon, CommaOrEnd, Nothing };

// Each object serves one run(), since the cursor and the bracket stack are never reset. CommaOrEnd
// is entered only while a bracket is open, which is what lets the code read m_open.back() in that
// state without a test.
class SyntaxChecker {
public:
    explicit SyntaxChecker(std::string_view text) : m_text(text), m_offset(byteOrderMarkLength(text)) {}

    std::optional<SyntaxFault> run() {
        Want want = Want::TopValue;
        // Read only in the two states that follow a comma, so the starting 0 never reaches a
        // message.
        std::size_t lastComma = 0;
        for (;;) {
            const Token token = lex();
            if (token.kind == TokenKind::End) {
                if (want == Want::Nothing) return std::nullopt;
                // Text with nothing but whitespace also ends here, and the fault is placed at the
                // start of the text instead of behind the blanks.
                if (want == Want::TopValue) return SyntaxFault{byteOrderMarkLength(m_text), "the file is empty"};
                return unexpectedEnd(token.offset);
            }
            std::optional<SyntaxFault> fault;
            switch (want) {
            case Want::TopValue:
            case Want::Value:
            case Want::ValueAfterComma:
            case Want::ValueOrEndArray:
                if (token.kind == TokenKind::EndArray && want == Want::ValueOrEndArray) {
                    want = close();
                } else if (token.kind == TokenKind::EndArray && want == Want::ValueAfterComma) {
                    // The fault points at the comma, which is what has to go, and not at the
                    // bracket: for `[1, 2, ]` that is offset 5.
                    return SyntaxFault{lastComma, "trailing comma before ']'"};
                } else {
                    fault = acceptValue(token, want);
                }
                break;
            case Want::Key:
            case Want::KeyOrEndObject:
                if (token.kind == TokenKind::EndObject && want == Want::KeyOrEndObject) {
                    want = close();
                } else if (token.kind == TokenKind::EndObject) {
                    return SyntaxFault{lastComma, "trailing comma before '}'"};
                } else if (token.kind == TokenKind::String) {
                    // The state moves on even when the key is malformed; the check below the
                    // switch returns the fault before the next token is read.
                    fault = token.stringFault;
                    want = Want::Colon;
                } else if (token.kind == TokenKind::Word) {
                    // Naming the word helps with the common slip of an unquoted key: `{name: 1}`
                    // reports 'name'.
                    fault = SyntaxFault{token.offset, "expected a key in double quotes, found '" +
                                                          std::string(wordOf(token)) + "'"};
                } else {
                    fault = refuse(token, want == Want::Key ? "expected a key in double quotes"
                                                            : "expected a key in double quotes or '}'",
                                   true);
                }
                break;
            case Want::Colon:
                if (token.kind == TokenKind::Colon)
                    want = Want::Value;
                else
                    fault = refuse(token, "expected ':' after the key", false);
                break;
            case Want::CommaOrEnd: {
                // The innermost open bracket decides both which closing bracket fits and whether a
                // key or a value follows a comma.
                const bool inObject = m_open.back().object;
                if (token.kind == TokenKind::Comma) {
                    lastComma = token.offset;
                    want = inObject ? Want::Key : Want::ValueAfterComma;
                } else if (token.kind == (inObject ? TokenKind::EndObject : TokenKind::EndArray)) {
                    want = close();
                } else {
                    fault = refuse(token, inObject ? "expected ',' or '}'" : "expected ',' or ']'", false);
                }
                break;
            }
            case Want::Nothing:
                // One value makes a whole document, so in `{} {}` the second '{' at offset 3 is
                // refused.
                fault = refuse(token, "unexpected text after the end of the document", false);
                break;
            }
            if (fault) return fault;
        }
    }

private:
    struct Open {
        bool object;
        std::size_t offset;
    };

    Want afterValue() const { return m_open.empty() ? Want::Nothing : Want::CommaOrEnd; }

    Want close() {
        // Needs an open bracket; the states that lead here each guarantee one. The closed
        // container counts as a finished value of the one around it, so in `[[1], 2]` the first
        // ']' leaves the outer array waiting for a comma or its own end.
        m_open.pop_back();
        return afterValue();
    }

    std::string_view wordOf(const Token& token) const { return m_text.substr(token.offset, token.end - token.offset); }

    // Moves `want` on by reference: an opening bracket goes on the stack and asks for its first
    // member, while a string or word is complete at once. A closing bracket where a value is due,
    // as in `{"a": }`, ends in the default case.
    std::optional<SyntaxFault> acceptValue(const Token& token, Want& want) {
        switch (token.kind) {
        case TokenKind::BeginObject:
            m_open.push_back({true, token.offset});
            want = Want::KeyOrEndObject;
            return std::nullopt;
        case TokenKind::BeginArray:
            m_open.push_back({false, token.offset});
            want = Want::ValueOrEndArray;
            return std::nullopt;
        case TokenKind::String:
            want = afterValue();
            return token.stringFault;
        case TokenKind::Word:
            want = afterValue();
            return checkWord(token);
        default:
            return refuse(token, "expected a value", true);
        }
    }

    std::optional<SyntaxFault> checkWord(const Token& token) const {
        const std::string_view word = wordOf(token);
        if (word == "true" || word == "false" || word == "null") return std::nullopt;
        // The word is never empty, since lex() makes a Word only after seeing at least one word
        // character.
        const char first = word.front();
        // '+' and '.' cannot start a JSON number, but are taken here so that `+1` and `.5` are
        // called invalid numbers and not unquoted text.
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.') {
            if (isJsonNumber(word)) return std::nullopt;
            return SyntaxFault{token.offset, "invalid number '" + std::string(word) + "'"};
        }
        std::string lower(word);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "true" || lower == "false" || lower == "null")
            return SyntaxFault{token.offset,
                               "invalid value '" + std::string(word) + "' (true, false and null are lowercase)"};
        return SyntaxFault{token.offset, "invalid value '" + std::string(word) + "' (text needs double quotes)"};
    }

    // The message for a token the grammar does not allow here. Where a key or value was due, a
    // stray character is named; elsewhere what was expected says more.
    SyntaxFault refuse(const Token& token, std::string expected, bool valueOrKeyDue) const {
        const std::size_t at = token.offset;
        // Tested first, so that a comment is named as such in whatever state it turns up, also
        // where a comma or colon was due.
        if (token.kind == TokenKind::Other && m_text[at] == '/' && at + 1 < m_text.size() &&
            (m_text[at + 1] == '/' || m_text[at + 1] == '*'))
            return {at, "comments are not allowed in JSON"};
        if (valueOrKeyDue && token.kind == TokenKind::Other) {
            if (m_text[at] == '\'') return {at, "single quotes are not allowed; use double quotes"};
            return {at, "unexpected character " + describeCharacter(m_text, at)};
        }
        return {at, std::move(expected)};
    }

    SyntaxFault unexpectedEnd(std::size_t offset) const {
        const Open& open = m_open.back();
        const Location start = locationOf(m_text, open.offset);
        return {offset, std::string("unexpected end of file: '") + (open.object ? '{' : '[') + "' at line " +
                            std::to_string(start.line) + ", column " + std::to_string(start.column) +
                            " is not closed"};
    }

    Token lex() {
        while (m_offset < m_text.size() && isWhitespace(m_text[m_offset])) ++m_offset;
        Token token;
        token.offset = m_offset;
        if (m_offset >= m_text.size()) {
            token.end = m_offset;
            return token;
        }
        auto single = [&](TokenKind kind) {
            token.kind = kind;
            token.end = ++m_offset;
            return token;
        };
        switch (m_text[m_offset]) {
        case '{': return single(TokenKind::BeginObject);
        case '}': return single(TokenKind::EndObject);
        case '[': return single(TokenKind::BeginArray);
        case ']': return single(TokenKind::EndArray);
        case ',': return single(TokenKind::Comma);
        case ':': return single(TokenKind::Colon);
        case '"': return lexString();
        default: break;
        }
        if (isWordChar(m_text[m_offset])) {
            token.kind = TokenKind::Word;
            while (m_offset < m_text.size() && isWordChar(m_text[m_offset])) ++m_offset;
            token.end = m_offset;
            return token;
        }
        token.kind = TokenKind::Other;
        // A byte that starts no valid sequence has length 0, and the minimum of 1 keeps the cursor
        // moving.
        m_offset += std::max<std::size_t>(1, utf8SequenceLength(m_text, m_offset));
        token.end = m_offset;
        return token;
    }

    // Every refusal ends the check, so a malformed string need not be skipped precisely.
    Token lexString() {
        Token token;
        token.kind = TokenKind::String;
        token.offset = m_offset;
        // Moves the cursor to the end of the text as well, so nothing behind a malformed string is
        // ever lexed.
        auto faulty = [&](std::size_t at, std::string message) {
            token.stringFault = SyntaxFault{at, std::move(message)};
            token.end = m_offset = m_text.size();
            return token;
        };
        const std::size_t n = m_text.size();
        std::size_t i = m_offset + 1;
        for (;;) {
            // A raw line break counts as a missing quote and is reported at the opening one. This
            // has to come before the control character test, which would also catch '\n' and '\r'.
            if (i >= n || m_text[i] == '\n' || m_text[i] == '\r') return faulty(token.offset, "unterminated string");
            const auto byte = static_cast<unsigned char>(m_text[i]);
            if (byte == '"') break;
            if (byte < 0x20) return faulty(i, "unescaped control character U+" + hex4(byte) + " in a string");
            if (byte >= 0x80) {
                const std::size_t length = utf8SequenceLength(m_text, i);
                if (length == 0) return faulty(i, "invalid UTF-8 in a string");
                i += length;
                continue;
            }
            if (byte != '\\') {
                ++i;
                continue;
            }
            if (i + 1 >= n) return faulty(token.offset, "unterminated string");
            const char escape = m_text[i + 1];
            if (std::string_view("\"\\/bfnrt").find(escape) != std::string_view::npos) {
                i += 2;
                continue;
            }
            if (escape != 'u')
                return faulty(i, "invalid escape '\\" + std::string(1, escape) + "' in a string");
            const auto codeUnit = [&](std::size_t at) -> long {
                if (at + 6 > n || m_text[at] != '\\' || m_text[at + 1] != 'u') return -1;
                for (std::size_t k = at + 2; k < at + 6; ++k)
                    if (!isHexDigit(m_text[k])) return -1;
                return std::stol(std::string(m_text.substr(at + 2, 4)), nullptr, 16);
            };
            const long unit = codeUnit(i);
            if (unit < 0) return faulty(i, "invalid escape: \\u needs four hex digits");
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            if (high) {
                const long next = codeUnit(i + 6);
                if (next < 0xDC00 || next > 0xDFFF)
                    return faulty(i, "unpaired surrogate '" + std::string(m_text.substr(i, 6)) + "' in a string");
                i += 12;
            } else if (low) {
                // Low surrogates that belong to a pair were skipped with their high half, so one
                // met here stands alone.
                return faulty(i, "unpaired surrogate '" + std::string(m_text.substr(i, 6)) + "' in a string");
            } else {
                i += 6;
            }
        }
        token.end = m_offset = i + 1;
        return token;
    }

    std::string_view m_text;
    std::size_t m_offset;
    // The brackets not yet closed, innermost last; a vector keeps deep nesting off the call stack.
    std::vector<Open> m_open;
};

} // namespace

std::optional<SyntaxFault> findSyntaxFault(std::string_view text) { return SyntaxChecker(text).run(); }

} // namespace platform::assets
