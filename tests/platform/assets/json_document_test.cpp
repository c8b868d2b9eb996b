/*
 * Pins down how JsonDocument refuses bad text, finds the place of a value or key, and reads files
 * from disk. The syntax tests push rows of broken text through refusal(), which turns the thrown
 * DataError into a value whose line, column, fault and full message can be compared. The locate
 * tests parse good text and ask for positions by JsonPath; several share levelText, so its exact
 * layout is part of their expected numbers. The load tests write real files into a temporary
 * folder that lives for one test. Lines and columns start at 1 throughout.
 */
#include "platform/assets/json_document.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::assets {
namespace {

// Parses `text` expecting a DataError and returns it; a success fails the test.
DataError refusal(const std::string& text) {
    // An exception of another type is not caught here; it escapes to GoogleTest, which fails the
    // test.
    try {
        JsonDocument::parse(text, "t.json");
    } catch (const DataError& error) {
        return error;
    }
    // ADD_FAILURE records the failure but does not leave the function, so a table loop goes on to
    // its remaining rows. The empty DataError below merely satisfies the return type.
    ADD_FAILURE() << "accepted: " << text;
    return DataError("", {}, {}, "");
}

// `text` is a std::string because one row holds a NUL byte and passes an explicit length; a plain
// C string would end at that byte. `fault` is the bare wording, without file, position or path.
struct SyntaxCase {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* fault;
};

TEST(JsonDocumentSyntax, EachBrokenTextGetsItsPlaceAndPlainWords) {
    // The reported place depends on the kind of fault. Unclosed brackets are reported where the
    // text ends: `{"a": [1, 2` has 11 characters, so column 12, while the message names the
    // innermost open bracket at column 7. A trailing comma is reported at the comma, a malformed
    // number or word at its first character, an unterminated string at its opening quote, and a
    // bad escape at its backslash. A blank file gives 1:1, however many line breaks it holds.
    const SyntaxCase cases[] = {
        {"truncated in an array", R"({"a": [1, 2)", 1, 12, "unexpected end of file: '[' at line 1, column 7 is not closed"},
        {"truncated over lines", "{\n  \"objects\": [\n    {\"name\": \"a\"}", 3, 18,
         "unexpected end of file: '[' at line 2, column 14 is not closed"},
        {"truncated after a key", R"({"a")", 1, 5, "unexpected end of file: '{' at line 1, column 1 is not closed"},
        {"missing comma in an object", "{\n  \"a\": 1\n  \"b\": 2\n}", 3, 3, "expected ',' or '}'"},
        {"missing comma in an array", "[1 2]", 1, 4, "expected ',' or ']'"},
        {"wrong closing bracket", R"({"a": 1])", 1, 8, "expected ',' or '}'"},
        {"trailing garbage", R"({"a": 1} x)", 1, 10, "unexpected text after the end of the document"},
        {"extra closing brace", "{}\n}", 2, 1, "unexpected text after the end of the document"},
        {"second top-level value", "42 43", 1, 4, "unexpected text after the end of the document"},
        {"trailing comma in an object", R"({"a": 1,})", 1, 8, "trailing comma before '}'"},
        {"trailing comma in an array", "[\n  1,\n  2,\n]", 3, 4, "trailing comma before ']'"},
        {"missing colon", R"({"a" 1})", 1, 6, "expected ':' after the key"},
        {"unquoted key", "{name: 1}", 1, 2, "expected a key in double quotes, found 'name'"},
        {"number as key", "{1: 1}", 1, 2, "expected a key in double quotes, found '1'"},
        {"missing value", R"({"a": })", 1, 7, "expected a value"},
        {"double comma", "[1,,2]", 1, 4, "expected a value"},
        {"single quotes", R"({"a": 'x'})", 1, 7, "single quotes are not allowed; use double quotes"},
        {"line comment", "{\n  // note\n  \"a\": 1\n}", 2, 3, "comments are not allowed in JSON"},
        {"block comment after the value", "{}\n/* c */", 2, 1, "comments are not allowed in JSON"},
        {"capitalised literal", "[True]", 1, 2, "invalid value 'True' (true, false and null are lowercase)"},
        {"bare word", R"({"a": yes})", 1, 7, "invalid value 'yes' (text needs double quotes)"},
        {"literal run on", "[truex]", 1, 2, "invalid value 'truex' (text needs double quotes)"},
        {"leading zero", "[01]", 1, 2, "invalid number '01'"},
        {"no digits after the point", "[1.]", 1, 2, "invalid number '1.'"},
        {"lone minus", "[-]", 1, 2, "invalid number '-'"},
        {"no digit before the point", "[.5]", 1, 2, "invalid number '.5'"},
        {"plus sign", "[+1]", 1, 2, "invalid number '+1'"},
        {"empty exponent", "[1e]", 1, 2, "invalid number '1e'"},
        {"expression", "[1-2]", 1, 2, "invalid number '1-2'"},
        {"string cut by the end", R"({"a": "hello)", 1, 7, "unterminated string"},
        {"string cut by a line break", "[\"ab\n\"]", 1, 2, "unterminated string"},
        {"unknown escape", R"(["a\q"])", 1, 4, "invalid escape '\\q' in a string"},
        {"short unicode escape", R"(["\u12G4"])", 1, 3, "invalid escape: \\u needs four hex digits"},
        {"lone high surrogate", R"(["\uD800x"])", 1, 3, "unpaired surrogate '\\uD800' in a string"},
        {"lone low surrogate", R"(["\uDC00"])", 1, 3, "unpaired surrogate '\\uDC00' in a string"},
        {"raw tab in a string", "[\"a\tb\"]", 1, 4, "unescaped control character U+0009 in a string"},
        {"bad UTF-8 byte", "[\"a\xFF\"]", 1, 4, "invalid UTF-8 in a string"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", 1, 3, "invalid UTF-8 in a string"},
        {"UTF-8 encoded surrogate", "[\"\xED\xA0\x80\"]", 1, 3, "invalid UTF-8 in a string"},
        {"empty file", "", 1, 1, "the file is empty"},
        {"blank file", " \n\t\n", 1, 1, "the file is empty"},
        {"stray character", "[#]", 1, 2, "unexpected character '#'"},
        {"stray non-ASCII character", "[é]", 1, 2, "unexpected character 'é'"},
        {"NUL byte", std::string("[\0]", 3), 1, 2, "unexpected character U+0000"},
        {"broken byte order mark", "\xEF\xBB{}", 1, 1, "unexpected character byte 0xEF (not UTF-8)"},
        // Columns count characters, not bytes.
        {"column after a two-byte character", R"({"é": 1 "b": 2})", 1, 9, "expected ',' or '}'"},
        {"column after Cyrillic text", R"({"ключ": "значение" "n": 1})", 1, 21, "expected ',' or '}'"},
        {"byte order mark is no column", "\xEF\xBB\xBF{\"a\" 1}", 1, 6, "expected ':' after the key"},
        {"CRLF line ends", "{\r\n  \"a\": 1\r\n  \"b\": 2\r\n}", 3, 3, "expected ',' or '}'"},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DataError error = refusal(c.text);
        EXPECT_EQ(error.file(), "t.json");
        // Pure syntax faults carry an empty path, even inside nested values, which is why the full
        // message checked below goes straight from the position to the fault.
        EXPECT_EQ(error.path().str(), "");
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.column(), c.column);
        EXPECT_EQ(error.fault(), c.fault);
        EXPECT_EQ(std::string(error.what()),
                  "t.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.fault);
    }
}

// Holds the complete what() text instead of separate parts, since these faults put a path between
// the position and the wording.
struct FaultCase {
    const char* name;
    std::string text;
    const char* message;
};

// These texts follow the JSON grammar but are refused for their content. A duplicate is reported
// at the second key, with the first one's place in the wording: in the nested row the second
// "name" starts at column 40 and the first at column 15. 1e400 is refused because a double ends
// near 1.8e308.
TEST(JsonDocumentSyntax, ValidSyntaxStillRefusedNamesThePath) {
    const FaultCase cases[] = {
        {"duplicate key", "{\n  \"a\": 1,\n  \"a\": 2\n}", "t.json:3:3: a: duplicate key 'a', first at line 2, column 3"},
        {"duplicate key in a nested object", R"({"objects": [{"name": "x", "tag": "y", "name": "z"}]})",
         "t.json:1:40: objects[0].name: duplicate key 'name', first at line 1, column 15"},
        {"duplicate of a key holding an object", R"({"a": {"b": 1}, "a": 2})",
         "t.json:1:17: a: duplicate key 'a', first at line 1, column 2"},
        {"number beyond double", R"({"speed": [1, 1e400]})", "t.json:1:15: speed[1]: number 1e400 is out of range"},
        {"negative number beyond double", "[-1e400]", "t.json:1:2: [0]: number -1e400 is out of range"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(refusal(c.text).what(), c.message);
    }
}

TEST(JsonDocumentSyntax, SameKeyInDifferentObjectsIsFine) {
    // The key `a` occurs three times, each time in a different object, one of them nested in
    // another. Duplicates must therefore be tracked per object, not per document or per name.
    const JsonDocument document = JsonDocument::parse(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])", "t.json");
    EXPECT_EQ(document.root()[1]["b"]["a"], 3);
}

TEST(JsonDocumentSyntax, FarTooDeepTextIsRefusedAtTheLimitWithoutRecursing) {
    // Hostile files: far deeper than any stack survives a recursive walk of, never closed.
    std::string objects;
    // Each level adds the five characters `{"k":`, a width the expected column below relies on.
    for (int i = 0; i < 100000; ++i) objects += "{\"k\":";
    for (const std::string& text : {std::string(100000, '['), objects}) {
        const DataError error = refusal(text);
        // The texts are never closed, so getting this fault and not "unexpected end of file" shows
        // that the limit is applied when a bracket opens, before the end is reached.
        EXPECT_EQ(error.fault(), "nested deeper than 256 levels");
        EXPECT_EQ(error.line(), 1);
        // The bracket that opens level 257 is the one blamed. With arrays that is column 257; with
        // objects 256 levels take 256 * 5 = 1280 characters, so it stands at 1281. The 256 is
        // written out here and in the fault text, so a change to maxDepth must be carried over by
        // hand.
        EXPECT_EQ(error.column(), text[0] == '[' ? 257 : 256 * 5 + 1);
    }
}

TEST(JsonDocumentSyntax, NestingIsCappedAtMaxDepth) {
    const std::size_t depth = JsonDocument::maxDepth;
    // The limit is inclusive: exactly maxDepth nested arrays are still accepted.
    const std::string deepest = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_NO_THROW(JsonDocument::parse(deepest, "t.json"));

    const DataError error = refusal(std::string(depth + 1, '[') + std::string(depth + 1, ']'));
    std::string path;
    // The outermost array is the root and has an empty path, so the refused array, at level depth
    // + 1, is reached by `depth` steps of [0].
    for (std::size_t i = 0; i < depth; ++i) path += "[0]";
    EXPECT_EQ(error.path().str(), path);
    EXPECT_EQ(error.column(), static_cast<int>(depth) + 1);
    EXPECT_EQ(error.fault(), "nested deeper than 256 levels");
}

TEST(JsonDocumentSyntax, BuildsTheSameValueAsAPlainParse) {
    const std::string text = R"({"s": "a\"b\\c\u00e9\uD83D\uDE00", "i": -7, "u": 18446744073709551615,
        "f": 1.5e-3, "t": true, "n": null, "a": [[], {}, [1, [2]]], "e": {}})";
    const JsonDocument document = JsonDocument::parse(text, "t.json");
    EXPECT_EQ(document.root(), nlohmann::json::parse(text));
    // Compares with a literal as well, so the decoded text is checked independently of the
    // library's own parse.
    EXPECT_EQ(document.root()["s"], "a\"b\\c\u00e9\U0001F600");
    // nlohmann::json compares numbers across its number types, so the equality above would not
    // reveal a value stored as a double or a signed integer.
    EXPECT_TRUE(document.root()["u"].is_number_unsigned());
}

// The positions of a hand-written file: nested arrays and objects over several lines.
const char* const levelText = R"({
  "name": "Level",
  "objects": [
    {"name": "Player", "position": [0, 1.5, -2]},
    {
      "name": "Crème brûlée",
      "components": [
        {"type": "Mover", "fields": {"speed": 3, "my key": true}}
      ]
    }
  ],
  "empty": {},
  "list": [[], [null, false]]
})";

// `value` is the expected result of locate() and `key` that of locateKey(). The root and array
// elements have no key, so both hold the value's place for them.
struct LocateCase {
    JsonPath path;
    Location value;
    Location key;
};

TEST(JsonDocumentLocate, FindsEveryValueAndKeyOfANestedFile) {
    const JsonDocument document = JsonDocument::parse(levelText, "level.json");
    const JsonPath root;
    const JsonPath objects = root.child("objects");
    const JsonPath mover = objects.child(1).child("components").child(0);
    const JsonPath list = root.child("list");
    const LocateCase cases[] = {
        {root, {1, 1}, {1, 1}},
        {root.child("name"), {2, 11}, {2, 3}},
        {objects, {3, 14}, {3, 3}},
        {objects.child(0), {4, 5}, {4, 5}},
        {objects.child(0).child("name"), {4, 14}, {4, 6}},
        {objects.child(0).child("position"), {4, 36}, {4, 24}},
        {objects.child(0).child("position").child(0), {4, 37}, {4, 37}},
        {objects.child(0).child("position").child(1), {4, 40}, {4, 40}},
        {objects.child(0).child("position").child(2), {4, 45}, {4, 45}},
        {objects.child(1), {5, 5}, {5, 5}},
        {objects.child(1).child("name"), {6, 15}, {6, 7}},
        {objects.child(1).child("components"), {7, 21}, {7, 7}},
        {mover, {8, 9}, {8, 9}},
        {mover.child("type"), {8, 18}, {8, 10}},
        {mover.child("fields"), {8, 37}, {8, 27}},
        {mover.child("fields").child("speed"), {8, 47}, {8, 38}},
        {mover.child("fields").child("my key"), {8, 60}, {8, 50}},
        {root.child("empty"), {12, 12}, {12, 3}},
        {list, {13, 11}, {13, 3}},
        {list.child(0), {13, 12}, {13, 12}},
        {list.child(1), {13, 16}, {13, 16}},
        {list.child(1).child(0), {13, 17}, {13, 17}},
        {list.child(1).child(1), {13, 23}, {13, 23}},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.path.str());
        EXPECT_EQ(document.locate(c.path), c.value);
        EXPECT_EQ(document.locateKey(c.path), c.key);
    }
}

// Lookup stops at the deepest step that exists. Once it falls back, locateKey() also gives the
// ancestor's value place, not its key: for objects[7].name both calls answer 3:14, where the array
// opens, although the key "objects" stands at 3:3.
TEST(JsonDocumentLocate, AbsentPathFallsBackToItsNearestAncestor) {
    const JsonDocument document = JsonDocument::parse(levelText, "level.json");
    const JsonPath objects = JsonPath().child("objects");
    const LocateCase cases[] = {
        {objects.child(0).child("tag"), {4, 5}, {4, 5}},
        {objects.child(7).child("name"), {3, 14}, {3, 14}},
        {JsonPath().child("name").child("x"), {2, 11}, {2, 11}},
        {JsonPath().child("list").child(0).child(0), {13, 12}, {13, 12}},
        {objects.child(1).child(0), {5, 5}, {5, 5}},          // an index into an object
        {JsonPath().child("list").child("x"), {13, 11}, {13, 11}},  // a key into an array
        {JsonPath().child("empty").child("a"), {12, 12}, {12, 12}},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.path.str());
        EXPECT_EQ(document.locate(c.path), c.value);
        EXPECT_EQ(document.locateKey(c.path), c.key);
    }
}

TEST(JsonDocumentLocate, CountsColumnsInCharacters) {
    const JsonDocument cyrillic = JsonDocument::parse(R"({"ключ": "значение", "n": [1, "ü", 2]})", "t.json");
    const JsonPath n = JsonPath().child("n");
    // The twelve Cyrillic letters before this key take two bytes each, so counting bytes would
    // give 34 instead of 22. The parentheses around Location keep the preprocessor from splitting
    // the macro argument at the comma inside the braces.
    EXPECT_EQ(cyrillic.locateKey(n), (Location{1, 22}));
    EXPECT_EQ(cyrillic.locate(n), (Location{1, 27}));
    EXPECT_EQ(cyrillic.locate(n.child(1)), (Location{1, 31}));
    EXPECT_EQ(cyrillic.locate(n.child(2)), (Location{1, 36}));

    // A four-byte character is one column; the same character escaped is twelve.
    const JsonDocument emoji = JsonDocument::parse("[\"\U0001F600\", 5, \"\\uD83D\\uDE00\", 6]", "t.json");
    EXPECT_EQ(emoji.locate(JsonPath().child(1)), (Location{1, 7}));
    EXPECT_EQ(emoji.locate(JsonPath().child(3)), (Location{1, 26}));

    // A leading byte order mark takes up no column: the root is still at 1:1 and the value 1 at
    // column 7.
    const JsonDocument marked = JsonDocument::parse("\xEF\xBB\xBF{\"a\": 1}", "t.json");
    EXPECT_EQ(marked.locate(JsonPath()), (Location{1, 1}));
    EXPECT_EQ(marked.locate(JsonPath().child("a")), (Location{1, 7}));
}

// Brackets, commas and colons inside strings must not count as structure. The first string also
// ends in an escaped backslash, so the quote after it, at column 18, really closes the string;
// taking it for an escaped quote would throw off the positions that follow.
TEST(JsonDocumentLocate, StringsWithEscapedQuotesAndBracketsDoNotConfuseIt) {
    const JsonDocument document =
        JsonDocument::parse("{\"a\": \"x\\\"],:{[\\\\\", \"b\": [\"]\", {\"}\": \"\\\\\"}], \"c\": 2}", "t.json");
    // {"a": "x\"],:{[\\", "b": ["]", {"}": "\\"}], "c": 2}
    EXPECT_EQ(document.locate(JsonPath().child("b")), (Location{1, 26}));
    EXPECT_EQ(document.locate(JsonPath().child("b").child(1)), (Location{1, 32}));
    EXPECT_EQ(document.locate(JsonPath().child("b").child(1).child("}")), (Location{1, 38}));
    EXPECT_EQ(document.locate(JsonPath().child("c")), (Location{1, 51}));
}

TEST(JsonDocumentLocate, FailReportsThePlaceAndSurvivesAMove) {
    JsonDocument original = JsonDocument::parse(levelText, "level.json");
    // Positions are asked of the moved-to object only, so the file name and whatever locates
    // values must travel with the move.
    const JsonDocument document = std::move(original);
    const JsonPath speed = JsonPath().child("objects").child(1).child("components").child(0).child("fields").child("speed");
    try {
        // fail() is expected to throw, so the FAIL() after it is reached only if it returns
        // normally.
        document.fail(speed, "too fast");
        FAIL() << "fail() returned";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "level.json:8:47: objects[1].components[0].fields.speed: too fast");
    }
    try {
        // Same path as above, but the place is that of the key: column 38 instead of 47 for the
        // value.
        document.failAtKey(speed, "unknown field 'speed'");
        FAIL() << "failAtKey() returned";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "level.json:8:38: objects[1].components[0].fields.speed: unknown field 'speed'");
    }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own empty folder and
// file names cannot clash between tests.
class JsonDocumentLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X characters and overwrites them in place with a unique
        // suffix, hence a modifiable string passed through data().
        std::string pattern = (std::filesystem::temp_directory_path() / "json_document_test.XXXXXX").string();
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body; m_folder then
        // stays empty, as it is assigned only after the folder exists.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = m_folder / name;
        // Binary mode writes the bytes unchanged, so line ends and columns stay as the test
        // spelled them. The temporary stream is destroyed at the end of this statement, which
        // flushes and closes the file before the path is handed to load().
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::filesystem::path m_folder;
};

TEST_F(JsonDocumentLoad, ReadsAFileAndNamesItAsGiven) {
    const std::filesystem::path path = write("scene.json", "{\n  \"objects\": [1,]\n}");
    try {
        JsonDocument::load(path);
        FAIL() << "accepted a trailing comma";
    } catch (const DataError& error) {
        // The comma sits at column 16 of the second line: two spaces, nine characters of quoted
        // key, colon, space, bracket, 1, comma. The name in front is the full path passed to
        // load(), not just the file name.
        EXPECT_EQ(std::string(error.what()), path.string() + ":2:16: trailing comma before ']'");
    }
    const JsonDocument good = JsonDocument::load(write("good.json", "{\"a\": [true]}"));
    EXPECT_EQ(good.fileName(), (m_folder / "good.json").string());
    EXPECT_EQ(good.root()["a"][0], true);
}

TEST_F(JsonDocumentLoad, MissingOrUnreadableFileIsADataErrorWithoutPlace) {
    const std::filesystem::path missing = m_folder / "missing.json";
    try {
        JsonDocument::load(missing);
        FAIL() << "loaded a missing file";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), missing.string() + ": file not found");
        // With no text read there is no position to give, so the message goes from the file name
        // directly to the fault.
        EXPECT_FALSE(error.location().known());
    }
    try {
        // A folder does exist at its path, so it must get its own wording and not "file not
        // found".
        JsonDocument::load(m_folder);
        FAIL() << "loaded a folder";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), m_folder.string() + ": cannot read the file: it is a folder, not a regular file");
    }
}

} // namespace
} // namespace platform::assets
