// Fuzzes PNG textures and sprites: the input is a file under assets/textures/ or assets/sprites/,
// read through the asset source and decoded as the texture caches do before they upload (no window
// needed). A refusal names the file; an image that decodes stays within the size limit.
#include "fuzz_support.h"

#include "platform/assets/file_asset_source.h"
#include "platform/core/load_error.h"
#include "platform/gfx/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder() / "png-assets";
    static platform::assets::FileAssetSource source = [] {
        std::filesystem::create_directories(folder / "textures");
        return platform::assets::FileAssetSource(folder);
    }();
    fuzz::writeBytes(folder / "textures" / "input.png", fuzz::asText(data, size));
    const std::string name = source.fileName("textures/input.png");
    platform::gfx::Image image;
    std::string error;
    try {
        if (!platform::gfx::decodePng(source.readFile("textures/input.png", platform::gfx::kMaxPngFileBytes), name, image,
                                      error)) {
            if (error.find(name) == std::string::npos) __builtin_trap();
            return 0;
        }
    } catch (const platform::core::LoadError& refused) {
        fuzz::refused(refused);
        return 0;
    }
    if (image.size.x < 1 || image.size.y < 1 || image.size.x > platform::gfx::kMaxImageSide ||
        image.size.y > platform::gfx::kMaxImageSide ||
        image.rgba.size() != size_t(image.size.x) * size_t(image.size.y) * 4)
        __builtin_trap();
    return 0;
}
