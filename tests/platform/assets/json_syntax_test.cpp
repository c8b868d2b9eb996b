// The syntax check and the position walk run beside the real parser; these tests hold them to it
// over many small damaged and reformatted texts.
#include "platform/assets/json_syntax.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/json_cursor.h"
#include "platform/assets/json_document.h"

namespace platform::assets {
namespace {

const char* const sampleText = R"({
  "name": "Crème", "objects": [{"id": "#a/Type", "pos": [0, -1.5e2, 3E+1], "on": true},
  {"x": null, "esc": "q\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00", "list": [[], {}, [false, "ü"]]}],
  "n": 0, "big": 18446744073709551615, "neg": -9223372036854775808
})";

// Every text made by deleting one character, inserting one troublesome character, or cutting
// the sample short; most are broken, some stay valid.
std::vector<std::string> damagedTexts(const std::string& text) {
    const std::string inserts = "{}[],:\"\\ 0-.e/'x\n\xC3";
    std::vector<std::string> out;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        out.push_back(text.substr(0, i));
        if (i < text.size()) out.push_back(text.substr(0, i) + text.substr(i + 1));
        for (char c : inserts) out.push_back(text.substr(0, i) + c + text.substr(i));
    }
    return out;
}

TEST(JsonSyntax, AgreesWithTheParserOnEveryDamagedText) {
    int broken = 0;
    for (const std::string& text : damagedTexts(sampleText)) {
        const bool valid = nlohmann::json::accept(text);
        const std::optional<SyntaxFault> fault = findSyntaxFault(text);
        if (!valid && !fault) {
            // Valid syntax with a number no double holds (an 'e' pasted into a long number): the
            // parser itself refuses it, and the document says so.
            try {
                JsonDocument::parse(text, "t.json");
                ADD_FAILURE() << "accepted:\n" << text;
            } catch (const DataError& error) {
                EXPECT_NE(error.fault().find("is out of range"), std::string::npos) << error.what();
            }
            continue;
        }
        ASSERT_EQ(valid, !fault.has_value()) << (fault ? fault->message : "no fault") << " in:\n" << text;
        if (valid) continue;
        ++broken;
        try {
            JsonDocument::parse(text, "t.json");
            ADD_FAILURE() << "accepted:\n" << text;
        } catch (const DataError& error) {
            const Location syntaxAt = locationOf(text, fault->offset);
            if (error.fault().find("duplicate key") != std::string::npos) {
                // A duplicate ahead of the syntax fault is the first fault of the file.
                EXPECT_LE(std::pair(error.line(), error.column()), std::pair(syntaxAt.line, syntaxAt.column));
                continue;
            }
            EXPECT_EQ(error.fault(), fault->message);
            EXPECT_EQ(error.location(), syntaxAt);
        }
    }
    EXPECT_GT(broken, 1000);  // the damage really breaks most texts, so the check above was exercised
}

// The byte offset of a location, counting columns in characters as LineCounter does.
std::size_t offsetOf(const std::string& text, Location location) {
    std::size_t offset = byteOrderMarkLength(text);
    for (int line = 1; line < location.line; ++line) offset = text.find('\n', offset) + 1;
    for (int column = 1; column < location.column; ++column) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    }
    return offset;
}

// The scalar token written at `offset`, found without the walker under test.
std::string scalarAt(const std::string& text, std::size_t offset) {
    std::size_t end = offset;
    if (text[offset] == '"') {
        for (++end; text[end] != '"'; ++end)
            if (text[end] == '\\') ++end;
        return text.substr(offset, end + 1 - offset);
    }
    while (end < text.size() && std::string_view(" \t\r\n,]}").find(text[end]) == std::string_view::npos) ++end;
    return text.substr(offset, end - offset);
}

// Checks that every value, and every key, is located where the text really writes it.
void expectPositionsMatch(const std::string& text, const JsonCursor& cursor) {
    SCOPED_TRACE(cursor.path().str());
    const std::size_t at = offsetOf(text, cursor.location());
    ASSERT_LT(at, text.size());
    if (cursor.isObject() || cursor.isArray()) {
        EXPECT_EQ(text[at], cursor.isObject() ? '{' : '[');
    } else {
        EXPECT_EQ(nlohmann::json::parse(scalarAt(text, at)), cursor.json());
    }
    if (cursor.isObject()) {
        cursor.forEachMember([&](const std::string& key, const JsonCursor& value) {
            const std::size_t keyAt = offsetOf(text, value.keyLocation());
            EXPECT_EQ(nlohmann::json::parse(scalarAt(text, keyAt)), key);
            expectPositionsMatch(text, value);
        });
    } else if (cursor.isArray()) {
        cursor.forEachElement([&](std::size_t, const JsonCursor& element) { expectPositionsMatch(text, element); });
    }
}

TEST(JsonSyntax, LocatesEveryValueInEveryLayout) {
    const nlohmann::json sample = nlohmann::json::parse(sampleText);
    std::vector<std::string> layouts = {sampleText, sample.dump(), sample.dump(0), sample.dump(2), sample.dump(1, '\t'),
                                        sample.dump(3, ' ', /*ensure_ascii=*/true), "\xEF\xBB\xBF" + sample.dump(2)};
    std::string crlf;
    for (char c : sample.dump(2)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    layouts.push_back(crlf);
    // The damaged texts that stay valid have the oddest layouts of all.
    for (const std::string& text : damagedTexts(sampleText))
        if (nlohmann::json::accept(text)) layouts.push_back(text);

    for (const std::string& text : layouts) {
        SCOPED_TRACE(text);
        try {
            const JsonDocument document = JsonDocument::parse(text, "t.json");
            EXPECT_EQ(document.root(), nlohmann::json::parse(text));
            expectPositionsMatch(text, JsonCursor(document));
        } catch (const DataError& error) {
            // Damage can turn a key into the duplicate of its neighbour; nothing else may refuse.
            EXPECT_NE(error.fault().find("duplicate key"), std::string::npos) << error.what();
        }
    }
}

TEST(JsonSyntax, LineCounterRestartsForAnEarlierOffset) {
    const std::string text = "a\nbé\ncd";
    LineCounter lines(text);
    EXPECT_EQ(lines.at(7), (Location{3, 2}));
    EXPECT_EQ(lines.at(3), (Location{2, 2}));
    EXPECT_EQ(lines.at(5), (Location{2, 3}));  // after the two bytes of 'é'
    EXPECT_EQ(lines.at(100), (Location{3, 3}));
}

} // namespace
} // namespace platform::assets
