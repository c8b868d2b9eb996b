/*
 * Bakes a TrueType file into a one-channel atlas and places text using the metrics kept from that
 * bake. Until load() succeeds, width() returns 0 and layout() adds nothing. Both walk the same
 * code points and advances, scaled from the bake size to the requested one, so measured and
 * laid-out text agree.
 */
#include "platform/gfx/font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace platform::gfx {

namespace {
constexpr unsigned kFirst = 32;
constexpr unsigned kCount = 224; // 32..255
} // namespace

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    if (stbtt_BakeFontBitmap(file.data(), 0, kBakePixels, atlas.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             baked.data()) <= 0) {
        error = "the font " + path + " does not fit its atlas";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    // Members are written only after every check has passed, so a failed load leaves an earlier
    // font usable.
    m_ascent = ascent * scale;
    m_descent = descent * scale;
    m_glyphs.clear();
    for (const stbtt_bakedchar& b : baked) m_glyphs.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    m_atlas = std::move(atlas);
    return true;
}

const Font::Baked& Font::glyph(unsigned cp) const {
    // Control characters, a newline included, fall below kFirst and also become "?".
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return m_glyphs[cp - kFirst];
}

float Font::width(std::string_view utf8, float pixels) const {
    if (!loaded()) return 0.0f;
    float w = 0.0f;
    forEachCodepoint(utf8, [&](unsigned cp) { w += glyph(cp).xadvance; });
    return w * pixels / kBakePixels;
}

void Font::layout(std::string_view utf8, float pixels, glm::vec2 origin, std::vector<GlyphQuad>& out) const {
    if (!loaded()) return;
    const float s = pixels / kBakePixels;
    float x = origin.x;
    forEachCodepoint(utf8, [&](unsigned cp) {
        const Baked& g = glyph(cp);
        // A glyph with an empty box, such as the space, adds no quad but still moves x on.
        if (g.x1 > g.x0) {
            // The baked yoff runs downward from the baseline to the glyph's top, hence the
            // subtraction: with s = 1, origin.y = 100, yoff = -40 and a box 50 high, the quad
            // spans y 90 to 140.
            const glm::vec2 min(x + g.xoff * s, origin.y - (g.yoff + float(g.y1 - g.y0)) * s);
            const glm::vec2 max(min.x + float(g.x1 - g.x0) * s, origin.y - g.yoff * s);
            out.push_back({min, max, glm::vec2(g.x0, g.y0) / float(kAtlasSize), glm::vec2(g.x1, g.y1) / float(kAtlasSize)});
        }
        x += g.xadvance * s;
    });
}

} // namespace platform::gfx
