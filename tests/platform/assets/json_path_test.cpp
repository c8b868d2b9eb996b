/*
 * Pins the exact text of a JSON path and of the DataError message that can include one. Paths are
 * built by chaining child() from an empty root, and the results of parent() and joined() are
 * compared with paths built the same way. The last test puts such paths into errors, so a change
 * in the path format can show up there too.
 */
#include "platform/assets/json_path.h"

#include <gtest/gtest.h>

#include "platform/assets/data_error.h"

namespace platform::assets {
namespace {

struct PathCase {
    JsonPath path;
    const char* expected;
};

// A key of ASCII letters, digits and underscores that does not begin with a digit is written bare,
// with a dot unless it comes first. The other keys here, the empty one included, are quoted in
// brackets: r2 gives .r2 but 3d gives ["3d"].
TEST(JsonPath, FormatsKeysIndicesAndQuotedKeys) {
    const JsonPath root;
    const PathCase cases[] = {
        {root, ""},
        {root.child("objects").child(3).child("components").child(1).child("fields").child("gameMng"),
         "objects[3].components[1].fields.gameMng"},
        {root.child(3).child("name"), "[3].name"},
        {root.child(0).child(1), "[0][1]"},
        {root.child("fields").child("my key"), R"(fields["my key"])"},
        {root.child("my key"), R"(["my key"])"},
        {root.child("_BaseColor").child("r2"), "_BaseColor.r2"},
        {root.child("a").child("3d"), R"(a["3d"])"},
        {root.child("a").child(""), R"(a[""])"},
        {root.child("a").child("say \"hi\"\\"), R"(a["say \"hi\"\\"])"},
        {root.child("a").child("tab\there"), R"(a["tab\u0009here"])"},
        {root.child("ключ").child("x"), R"(["ключ"].x)"},
        {root.child("@settings/GameConfig"), R"(["@settings/GameConfig"])"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(c.path.str(), c.expected);
}

// The parent of the root is the root again, so a walk upwards has to test isRoot() to stop.
TEST(JsonPath, ChildLeavesTheOriginalAndParentUndoesIt) {
    const JsonPath objects = JsonPath().child("objects");
    const JsonPath element = objects.child(2);
    EXPECT_EQ(objects.str(), "objects");
    EXPECT_EQ(element.parent(), objects);
    EXPECT_EQ(objects.parent(), JsonPath());
    EXPECT_TRUE(JsonPath().parent().isRoot());
    EXPECT_FALSE(element.isRoot());
    // A key that looks like a number is not an index.
    EXPECT_NE(objects.child("2"), element);
    ASSERT_EQ(element.segments().size(), 2u);
    // std::get throws if the segment holds a key, so this also shows that child(2) stored an
    // index.
    EXPECT_EQ(std::get<std::size_t>(element.segments()[1]), 2u);
}

// An empty path on either side of joined() leaves the other unchanged.
TEST(JsonPath, AFaultsSubpathJoinsTheFieldsPathSegmentBySegment) {
    const JsonPath field = JsonPath().child("objects").child(2).child("fields").child("onClick");
    const JsonPath inside = JsonPath().child(0).child("target");
    EXPECT_EQ(field.joined(inside).str(), "objects[2].fields.onClick[0].target");
    EXPECT_EQ(field.joined(inside), field.child(0).child("target"));
    EXPECT_EQ(field.joined(JsonPath()), field);
    EXPECT_EQ(JsonPath().joined(inside).str(), "[0].target");
}

// A part that is empty or unknown drops out together with its separator.
TEST(DataError, MessageLeavesOutAnEmptyPathAndAnUnknownLocation) {
    EXPECT_STREQ(DataError("", JsonPath().child("type"), {}, "unknown type").what(), "type: unknown type");
    EXPECT_STREQ(DataError("", {}, {}, "no asset folder").what(), "no asset folder");
    EXPECT_STREQ(DataError("a.json", JsonPath().child("objects").child(1).child("name"), {4, 9}, "expected a string, found a number").what(),
                 "a.json:4:9: objects[1].name: expected a string, found a number");
    EXPECT_STREQ(DataError("a.json", {}, {2, 1}, "expected ',' or '}'").what(), "a.json:2:1: expected ',' or '}'");
    EXPECT_STREQ(DataError("gone.json", {}, {}, "file not found").what(), "gone.json: file not found");
    const DataError error("a.json", JsonPath().child("x"), {3, 7}, "bad");
    EXPECT_EQ(error.file(), "a.json");
    EXPECT_EQ(error.path().str(), "x");
    EXPECT_EQ(error.line(), 3);
    EXPECT_EQ(error.column(), 7);
    EXPECT_EQ(error.fault(), "bad");
}

} // namespace
} // namespace platform::assets
