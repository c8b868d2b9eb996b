// Reading and writing RGBA images as PNG files: decoding (stb_image) only after the header and the
// compressed data have been checked against the size limits, so a hostile file costs no more
// memory than the largest image allowed; writing (stb_image_write) never through a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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

// The largest PNG file read, and the widest and tallest image decoded (the texture size every
// phone's GPU takes).
inline constexpr std::size_t kMaxPngFileBytes = 16u << 20;
inline constexpr int kMaxImageSide = 4096;

// Writes `image` to `path`, replacing a file there (atomically; a symbolic link at `path` is refused,
// never written through); false with the reason when it cannot.
bool writePng(const std::filesystem::path& path, const Image& image, std::string& error);
// Decodes the PNG `bytes` as RGBA; false with the reason, naming the file as `name`, when they are
// not a PNG, are damaged, or the image is wider or taller than `maxSide`, which is refused from the
// header before any pixel is decoded. Safe on any bytes.
bool decodePng(std::string_view bytes, const std::string& name, Image& image, std::string& error,
               int maxSide = kMaxImageSide);
// Reads and decodes the PNG at `path`, as decodePng does.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error);

} // namespace platform::gfx
