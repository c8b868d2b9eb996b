/*
 * Turns a font file's bytes into one greyscale atlas plus per-glyph metrics, then places lines of
 * text from them. load() does all the FreeType work and must succeed first; until then width() and
 * layout() give zero and no quads. Both walk the text through forEachCodepoint and glyph(),
 * scaling metrics baked at kBakePixels to the requested line height, so one bake serves every
 * size.
 */
#include "platform/gfx/font.h"

#include <algorithm>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::gfx {

namespace {

constexpr unsigned kFirst = 32;
constexpr unsigned kCount = 224; // 32..255

// Owning the handles through unique_ptr lets each early return in load() release them. The face is
// declared after the library, so it is destroyed first, as FreeType requires.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

} // namespace

bool Font::load(std::string_view bytes, const std::string& name, std::string& error) {
    if (bytes.size() > kMaxFileBytes) {
        error = "the font " + name + " is " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " a font may have";
        return false;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "cannot read the font " + name + ": the font reader did not start";
        return false;
    }
    Library library(rawLibrary);
    // The reader checks every table it uses against the bytes it was given, so a damaged or
    // truncated file is refused here rather than read out of bounds.
    FT_Face rawFace = nullptr;
    if (bytes.empty() || FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                                            static_cast<FT_Long>(bytes.size()), 0, &rawFace) != 0) {
        error = name + " is not a font";
        return false;
    }
    Face face(rawFace);
    // The height is a divisor below, so zero or negative is refused here.
    if (!FT_IS_SCALABLE(face.get()) || face->ascender - face->descender <= 0) {
        error = name + " is not a scalable font with a line height";
        return false;
    }
    // Sized so that ascent minus descent spans kBakePixels, as the layout's metrics assume.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // FreeType takes 26.6 fixed point, hence the factor of 64.
    request.height = static_cast<FT_Long>(kBakePixels * 64.0f);
    if (FT_Request_Size(face.get(), &request) != 0) {
        error = "cannot size the font " + name;
        return false;
    }
    // Font units to baked pixels: an ascender of 1500 and descender of -500 give 0.032, so ascent
    // 48 and descent -16, together 64.
    const float scale = kBakePixels / float(face->ascender - face->descender);

    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<Baked> glyphs;
    glyphs.reserve(kCount);
    // Rows of glyphs from the top left, one pixel apart.
    int x = 1, y = 1, rowBottom = 1;
    // Each code point gets an entry, blank or not, because glyph() indexes by cp - kFirst.
    for (unsigned cp = kFirst; cp < kFirst + kCount; ++cp) {
        Baked baked{};
        const FT_UInt index = FT_Get_Char_Index(face.get(), cp);
        // A glyph the file cannot draw is left blank with no advance, as a missing one would be.
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            // Wrapping to a new row does not recheck the width, so a glyph must fit a row that
            // starts at column 1.
            if (w > kAtlasSize - 2 || h > kAtlasSize - 2) {
                error = "the font " + name + " has a glyph larger than its atlas";
                return false;
            }
            // With x = 1000 and w = 30, 1031 passes the 1024 limit, so the glyph moves to column 1
            // below the tallest glyph so far.
            if (x + w + 1 >= kAtlasSize) x = 1, y = rowBottom;
            if (y + h + 1 >= kAtlasSize) {
                error = "the font " + name + " does not fit its atlas";
                return false;
            }
            for (int row = 0; row < h; ++row) {
                // Source rows are pitch bytes apart, which may exceed the width.
                const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                std::copy_n(from, w, &atlas[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x)]);
            }
            baked.x0 = static_cast<unsigned short>(x);
            baked.y0 = static_cast<unsigned short>(y);
            baked.x1 = static_cast<unsigned short>(x + w);
            baked.y1 = static_cast<unsigned short>(y + h);
            baked.xoff = float(slot->bitmap_left);
            // FreeType measures the bitmap's top upwards from the baseline; yoff counts downwards.
            baked.yoff = -float(slot->bitmap_top);
            // The linear advance is 16.16 fixed point and keeps its fraction, so rounding does not
            // build up along a line.
            baked.xadvance = float(slot->linearHoriAdvance) / 65536.0f;
            x += w + 1;
            rowBottom = std::max(rowBottom, y + h + 1);
        }
        glyphs.push_back(baked);
    }
    // Members change only from here, so a failed load leaves an earlier font usable.
    m_ascent = float(face->ascender) * scale;
    m_descent = float(face->descender) * scale;
    m_glyphs = std::move(glyphs);
    m_atlas = std::move(atlas);
    return true;
}

// Needs a loaded font, which both callers check.
const Font::Baked& Font::glyph(unsigned cp) const {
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
        // A blank glyph such as a space adds no quad but still advances x.
        if (g.x1 > g.x0) {
            // At s = 0.5, yoff -50 and height 60 with the baseline at 100 give a bottom of 95 and
            // a top of 125.
            const glm::vec2 min(x + g.xoff * s, origin.y - (g.yoff + float(g.y1 - g.y0)) * s);
            const glm::vec2 max(min.x + float(g.x1 - g.x0) * s, origin.y - g.yoff * s);
            out.push_back({min, max, glm::vec2(g.x0, g.y0) / float(kAtlasSize), glm::vec2(g.x1, g.y1) / float(kAtlasSize)});
        }
        x += g.xadvance * s;
    });
}

} // namespace platform::gfx
