// Fuzzes the font: the input is the bytes of assets/fonts/DejaVuSans.ttf, baked into its atlas as
// the UI renderer does before its first frame (no window needed), and a line laid out in it.
#include "fuzz_support.h"

#include <vector>

#include "platform/gfx/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::gfx::Font font;
    std::string error;
    if (!font.load(fuzz::asText(data, size), platform::gfx::kDefaultFontFile, error)) {
        // A refusal must say which file.
        if (error.find(platform::gfx::kDefaultFontFile) == std::string::npos) __builtin_trap();
        return 0;
    }
    if (font.atlas().size() != size_t(platform::gfx::Font::kAtlasSize) * platform::gfx::Font::kAtlasSize) __builtin_trap();
    std::vector<platform::gfx::GlyphQuad> quads;
    font.layout("Level 12  \xc3\xa9\xe2\x82\xac?", 48.0f, {0, 0}, quads);
    for (const auto& q : quads)
        if (!(q.uvMin.x >= 0 && q.uvMax.x <= 1 && q.uvMin.y >= 0 && q.uvMax.y <= 1)) __builtin_trap();
    return 0;
}
