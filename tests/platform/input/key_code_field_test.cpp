// Key codes as reflected fields: read by name, written by name, refused with the names offered.
#include <gtest/gtest.h>

#include "platform/core/field_codec.h"
#include "platform/input/key_code_field.h"

using platform::core::FieldCodec;
using platform::input::KeyCode;

namespace {

class NoObjects : public platform::core::BuildContext {
public:
    // Reading a key code should need no scene object. If it asked for one, this throw would fail
    // the read in the first test.
    platform::core::SceneObject& resolveObject(std::string_view) override { throw platform::core::FieldFault("none"); }
    platform::core::AssetDatabase& assets() override { return m_assets; }

private:
    platform::core::AssetDatabase m_assets{nullptr};
};

TEST(KeyCodeField, ReadsAndWritesKeyNames) {
    NoObjects ctx;
    KeyCode key = KeyCode::None;
    FieldCodec<KeyCode>::fromJson(key, "Escape", ctx);
    EXPECT_EQ(key, KeyCode::Escape);
    EXPECT_EQ(FieldCodec<KeyCode>::toJson(KeyCode::N), "N");
    // A number is read as the enumerator's own value. Digit3 is then written back as "3", the bare
    // digit and not the enumerator's name.
    FieldCodec<KeyCode>::fromJson(key, static_cast<int>(KeyCode::Digit3), ctx);
    EXPECT_EQ(FieldCodec<KeyCode>::toJson(key), "3");
}

TEST(KeyCodeField, RefusesUnknownNamesAndNumbers) {
    NoObjects ctx;
    KeyCode key = KeyCode::N;
    try {
        FieldCodec<KeyCode>::fromJson(key, "Esc", ctx);
        FAIL() << "an unknown key name was accepted";
    } catch (const platform::core::FieldFault& f) {
        EXPECT_NE(std::string(f.what()).find("unknown value \"Esc\""), std::string::npos) << f.what();
    }
    EXPECT_THROW(FieldCodec<KeyCode>::fromJson(key, 9999, ctx), platform::core::FieldFault);
    // Both refusals came before this check, so a failed read must leave the target as it was, here
    // still N.
    EXPECT_EQ(key, KeyCode::N);
}

} // namespace
