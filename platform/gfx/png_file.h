// Reading and writing RGBA images as PNG files (stb_image, stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::gfx {

// An 8-bit RGBA image, rows from the top.
struct Image {
    glm::ivec2 size{0};
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) counted from the top left; {r, g, b, a}.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * size.x + x) * 4]; }
};

// Writes `image` to `path`, replacing a file there; false with the reason when it cannot.
bool writePng(const std::filesystem::path& path, const Image& image, std::string& error);
// Reads the PNG at `path` as RGBA; false with the reason when it cannot.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error);

} // namespace platform::gfx
