#include "platform/gfx/png_file.h"

#include <stb_image_write.h>

namespace platform::gfx {

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    if (image.size.x < 1 || image.size.y < 1 ||
        image.rgba.size() != static_cast<size_t>(image.size.x) * static_cast<size_t>(image.size.y) * 4) {
        error = "cannot write " + path.string() + ": the image is empty";
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace platform::gfx
