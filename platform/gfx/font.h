// A font baked once into a glyph atlas, and the layout of one line of text in it. Layout needs no
// GL; the atlas texture is made by the UI renderer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gfx {

// The font of the UI's text under the assets folder: DejaVu Sans (its licence beside it).
inline constexpr const char* kDefaultFontFile = "fonts/DejaVuSans.ttf";

// One glyph's quad: screen rectangle (pixels, y up) and its atlas rectangle (0..1, v down).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class Font {
public:
    // The largest font file read (DejaVu Sans is under 1 MB).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Bakes Latin-1 (code points 32..255) at kBakePixels from the bytes of a font file; false with
    // the reason (naming the file as `name`) when they are not a font, or a damaged one. Safe on
    // any bytes.
    bool load(std::string_view bytes, const std::string& name, std::string& error);
    bool loaded() const { return !m_atlas.empty(); }

    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 64.0f;
    // One byte per pixel, kAtlasSize squared, row 0 at the top.
    const std::vector<unsigned char>& atlas() const { return m_atlas; }

    // Width in pixels of `utf8` at a line height of `pixels`.
    float width(std::string_view utf8, float pixels) const;
    // Appends the quads of `utf8` at a line height of `pixels`, its baseline starting at `origin`
    // (pixels, y up). Code points outside Latin-1 show as "?".
    void layout(std::string_view utf8, float pixels, glm::vec2 origin, std::vector<GlyphQuad>& out) const;
    // Ascent above and descent below the baseline (negative) at a line height of `pixels`.
    float ascent(float pixels) const { return m_ascent * pixels / kBakePixels; }
    float descent(float pixels) const { return m_descent * pixels / kBakePixels; }

private:
    struct Baked {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    const Baked& glyph(unsigned codepoint) const;

    std::vector<unsigned char> m_atlas;
    std::vector<Baked> m_glyphs;
    float m_ascent = 0, m_descent = 0;
};

// The code points of `utf8`; malformed bytes become U+FFFD (shown as "?").
template <class F>
void forEachCodepoint(std::string_view utf8, F&& f) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
        if (n > 1) {
            if (i + n > utf8.size()) n = 1, cp = 0xFFFD;
            else
                for (size_t k = 1; k < n; ++k) {
                    const unsigned char d = static_cast<unsigned char>(utf8[i + k]);
                    if ((d & 0xC0) != 0x80) {
                        n = 1, cp = 0xFFFD;
                        break;
                    }
                    cp = (cp << 6) | (d & 0x3F);
                }
        }
        f(cp);
        i += n;
    }
}

} // namespace platform::gfx
