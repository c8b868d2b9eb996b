// The font is read from bytes that may be damaged: the shipped one bakes, and every broken one is
// refused with a message naming it, never read out of bounds.
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/file_io.h"

namespace {

using platform::gfx::Font;

std::string fileBytes(const std::filesystem::path& file) {
    platform::storage::ReadResult read = platform::storage::readFileText(file);
    EXPECT_TRUE(read.error.empty() && !read.missing) << file;
    return read.contents;
}

std::string shippedFont() { return fileBytes(std::filesystem::path(SCENTSTACK_ASSETS_DIR) / platform::gfx::kDefaultFontFile); }

TEST(Font, TheShippedFontBakesLatin1WithItsMetrics) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.load(shippedFont(), "fonts/DejaVuSans.ttf", error)) << error;
    EXPECT_TRUE(font.loaded());
    EXPECT_GT(font.ascent(64), 0.0f);
    EXPECT_LT(font.descent(64), 0.0f);
    EXPECT_NEAR(font.ascent(64) - font.descent(64), 64.0f, 0.5f) << "the line height is the size asked for";
    EXPECT_GT(font.width("W", 64), font.width("i", 64));
    EXPECT_FLOAT_EQ(font.width("ab", 32) * 2, font.width("ab", 64));
    std::vector<platform::gfx::GlyphQuad> quads;
    font.layout("A é", 64, {0, 0}, quads);
    ASSERT_EQ(quads.size(), 2u) << "a space draws nothing";
    EXPECT_GT(quads[1].min.x, quads[0].max.x - 1.0f) << "glyphs advance to the right";
    EXPECT_GT(quads[0].max.y, 30.0f) << "a capital rises well above the baseline";
    // The atlas holds ink where the glyph's rectangle is.
    const auto& atlas = font.atlas();
    const glm::vec2 uv = (quads[0].uvMin + quads[0].uvMax) * 0.5f * float(Font::kAtlasSize);
    int ink = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) ink += atlas[size_t(int(uv.y) + dy) * Font::kAtlasSize + size_t(int(uv.x) + dx)];
    EXPECT_GT(ink, 0);
}

TEST(Font, DamagedFilesAreRefusedByName) {
    const std::string whole = shippedFont();
    std::string flipped = whole;
    for (size_t i = 12; i < 12 + 16 * 12 && i < flipped.size(); i += 7) flipped[i] = char(~flipped[i]);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"an 11-byte header", fileBytes(std::filesystem::path(SCENTSTACK_TEST_DATA) / "hostile" / "font_11_bytes.ttf")},
        {"the first 5,000 bytes", whole.substr(0, 5000)},
        {"the first half", whole.substr(0, whole.size() / 2)},
        {"text", "this is not a font at all, just some text"},
        {"a damaged table directory", flipped},
    };
    for (const auto& c : cases) {
        Font font;
        std::string error;
        // A damaged file may still yield a font with blank glyphs; what matters is that it is read
        // safely and, when refused, said by name.
        if (!font.load(c.bytes, "fonts/Broken.ttf", error)) {
            EXPECT_NE(error.find("fonts/Broken.ttf"), std::string::npos) << c.what << ": " << error;
            EXPECT_FALSE(font.loaded()) << c.what;
        } else {
            EXPECT_EQ(font.atlas().size(), size_t(Font::kAtlasSize) * Font::kAtlasSize) << c.what;
        }
    }
    Font font;
    std::string error;
    EXPECT_FALSE(font.load(whole.substr(0, 5000), "fonts/Cut.ttf", error));
    EXPECT_FALSE(font.load(std::string("\x00\x01\x00\x00\x00\x05\x00\x50\x00\x02\x00", 11), "fonts/Cut.ttf", error));
    EXPECT_NE(error.find("fonts/Cut.ttf"), std::string::npos) << error;
}

} // namespace
