/*
 * Checks that key codes and their names map to each other in both directions. One test walks the
 * whole enum by number and sends every name back through the lookup. A table then pins exact
 * spellings, since a round trip alone would still pass if a key were renamed. The last tests cover
 * what lies outside the mapping: near-miss names, values past either end of the enum, and the zero
 * value.
 */
#include "platform/input/key_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::input::KeyCode;
using platform::input::keyFromName;
using platform::input::keyName;
using platform::input::kKeyCodeCount;

namespace {

TEST(KeyCodeTest, EveryKeyRoundTripsThroughAUniqueName) {
    std::set<std::string_view> seen;
    // Casting the index relies on the enumerators running from 0 without gaps, with kKeyCodeCount
    // one past the last.
    for (std::size_t i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        std::string_view name = keyName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
}

TEST(KeyCodeTest, NamesAreThePlainDocumentedSpellings) {
    struct Case {
        std::string_view name;
        KeyCode key;
    };
    const Case cases[] = {
        {"None", KeyCode::None},          {"A", KeyCode::A},
        {"N", KeyCode::N},                {"Z", KeyCode::Z},
        {"0", KeyCode::Digit0},           {"9", KeyCode::Digit9},
        {"Escape", KeyCode::Escape},      {"Space", KeyCode::Space},
        {"Return", KeyCode::Return},      {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},            {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow}, {"F1", KeyCode::F1},
        {"F10", KeyCode::F10},            {"F12", KeyCode::F12},
        {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
        {"LeftControl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
        EXPECT_EQ(keyName(c.key), c.name);
    }
}

TEST(KeyCodeTest, UnknownOrWronglyCasedNamesAreRefused) {
    for (std::string_view name : {"", "a", "escape", "ESCAPE", "Alpha1", "F13", "Left", "Esc", " A", "A "})
        EXPECT_FALSE(keyFromName(name).has_value()) << "'" << name << "'";
}

TEST(KeyCodeTest, ValueOutsideTheEnumHasNoName) {
    // The count is the first value past the last key, so this catches an off-by-one in the bounds
    // check.
    EXPECT_TRUE(keyName(static_cast<KeyCode>(kKeyCodeCount)).empty());
    EXPECT_TRUE(keyName(static_cast<KeyCode>(-1)).empty());
}

// KeyCode{} is zero, so None has to stay the enumerator with value 0.
TEST(KeyCodeTest, ValueInitialisedKeyIsNone) { EXPECT_EQ(KeyCode{}, KeyCode::None); }

} // namespace
