/*
 * Moves tightly packed RGBA images between memory and PNG files, giving failures back as text that
 * includes the path.
 */
#include "platform/gfx/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::gfx {

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    // The encoder is told only the dimensions and the row stride, so the buffer must match them: 2
    // x 3 pixels need exactly 24 bytes.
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

bool readPng(const std::filesystem::path& path, Image& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver four channels whatever the file stores, which the copy
    // below relies on.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read " + path.string() + ": " + stbi_failure_reason();
        return false;
    }
    image.size = {w, h};
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

} // namespace platform::gfx
