/*
 * Turns RGBA images into PNG files and back. A read loads the file under a byte cap, walks its
 * chunks and inflates the pixel data once just to count it, and only then lets stb_image decode
 * it. The count is held against the size worked out from the header. A write encodes the whole
 * image in memory before the file is touched, so a failed encoding leaves an existing file as it
 * was. Failures return false with a complete message in `error`.
 */
#include "platform/gfx/png_file.h"

#include <array>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include "platform/storage/file_io.h"

namespace platform::gfx {

namespace {

// The bytes are widened before shifting, since a first byte of 0x80 or more would not fit a signed
// int after the shift. Bytes 0, 0, 1, 0 give 256.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct Header {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
};

// Bytes of filtered scan lines, filter bytes included, that an image of this header decodes from.
uint64_t filteredBytes(const Header& h) {
    int channels = 0;
    // Type 3 stores one palette index per pixel, hence one channel. An unknown type gives 0, which
    // checkPng reports as a damaged header.
    switch (h.colorType) {
    case 0: case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return 0;
    }
    const uint64_t bitsPerPixel = uint64_t(channels) * uint64_t(h.bitDepth);
    // A row is its bits rounded up to whole bytes, plus one filter byte: 10 pixels at 1 bit take
    // (10 + 7) / 8 = 2, so 3 bytes. An empty pass has no rows and so no filter bytes.
    auto lines = [&](uint64_t w, uint64_t rows) { return w && rows ? rows * (1 + (w * bitsPerPixel + 7) / 8) : 0; };
    if (!h.interlace) return lines(h.width, h.height);
    // The seven passes of the interlaced layout, each its own little image.
    static constexpr std::array<int, 7> x0{0, 4, 0, 2, 0, 1, 0}, y0{0, 0, 4, 0, 2, 0, 1}, dx{8, 8, 4, 4, 2, 2, 1},
        dy{8, 8, 8, 4, 4, 2, 2};
    // A pass takes every dx-th column from x0, rounded up. For pass 1, width 5 gives (5 + 7 - 4) /
    // 8 = 1 column, while width 4 gives none.
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p)
        total += lines((h.width + dx[p] - 1 - x0[p]) / dx[p] * (h.width > uint32_t(x0[p])),
                       (h.height + dy[p] - 1 - y0[p]) / dy[p] * (h.height > uint32_t(y0[p])));
    return total;
}

// What keeps `bytes` from being decoded within the limits, or an empty string. Walks the chunks and
// inflates the pixel data into a small scratch buffer, counting, so that neither a huge declared
// size nor data that inflates far beyond it ever reaches the decoder's allocations.
std::string checkPng(std::string_view bytes, int maxSide) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 || std::memcmp(data, kSignature, 8) != 0) return "not a PNG file";
    size_t at = 8;
    Header header;
    bool haveHeader = false;
    uint64_t limit = 0, inflated = 0;
    z_stream zs{};
    bool zlibOpen = false, streamEnded = false;
    // The many early returns below all need the inflate state released, but only once inflateInit
    // has succeeded, which the flag held by reference tells.
    struct Closer {
        z_stream& zs;
        bool& open;
        ~Closer() {
            if (open) inflateEnd(&zs);
        }
    } closer{zs, zlibOpen};
    std::array<unsigned char, 16384> scratch;
    for (;;) {
        // Length, type and checksum take 12 bytes around the body. `at` never passes the end, so
        // the subtraction cannot wrap.
        if (bytes.size() - at < 12) return "the file ends inside a chunk";
        const uint32_t length = bigEndian32(data + at);
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        // The length is compared with what remains instead of being added to `at`, so a huge value
        // cannot overflow the sum.
        if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
        const unsigned char* body = data + at + 8;
        at += 12 + size_t(length);
        if (!haveHeader) {
            // Requiring 13 bytes is what makes reading up to body[12] valid.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "the file does not start with an image header";
            header.width = bigEndian32(body);
            header.height = bigEndian32(body + 4);
            header.bitDepth = body[8];
            header.colorType = body[9];
            header.interlace = body[12];
            if (header.width == 0 || header.height == 0) return "the image has no pixels";
            if (header.width > uint32_t(maxSide) || header.height > uint32_t(maxSide))
                return "the image is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                       ", larger than the " + std::to_string(maxSide) + " pixels a side an image may have";
            limit = filteredBytes(header);
            // A bit depth of 0 still gives a limit above zero, from the filter bytes alone, so it
            // needs its own test.
            if (limit == 0 || header.bitDepth == 0 || header.bitDepth > 16 || header.interlace > 1)
                return "the image header is damaged";
            haveHeader = true;
            continue;
        }
        // Only an excess of pixel data is refused here; too little is left for the decoder to
        // report.
        if (std::memcmp(type, "IEND", 4) == 0) return {};
        if (std::memcmp(type, "IDAT", 4) != 0 || streamEnded) continue;
        if (!zlibOpen) {
            if (inflateInit(&zs) != Z_OK) return "cannot inflate the pixel data";
            zlibOpen = true;
        }
        // Consecutive IDAT bodies form one zlib stream, so the state carries over and only the
        // input pointer moves.
        zs.next_in = const_cast<unsigned char*>(body);
        zs.avail_in = length;
        while (zs.avail_in > 0 && !streamEnded) {
            zs.next_out = scratch.data();
            zs.avail_out = scratch.size();
            // Each round overwrites `scratch`, as only the count matters. Z_BUF_ERROR with room
            // left means zlib needs the next chunk's input, so the loop stops instead of spinning.
            const int status = inflate(&zs, Z_NO_FLUSH);
            inflated += scratch.size() - zs.avail_out;
            if (inflated > limit)
                return "its pixel data inflates to more than the " + std::to_string(limit) + " bytes a " +
                       std::to_string(header.width) + "x" + std::to_string(header.height) + " image needs";
            if (status == Z_STREAM_END) streamEnded = true;
            else if (status != Z_OK && status != Z_BUF_ERROR) return "its pixel data is damaged";
            else if (status == Z_BUF_ERROR && zs.avail_out != 0) break;
        }
    }
}

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    // The encoder reads exactly width x height x 4 bytes, so a buffer of another length is
    // refused: 2x2 needs 16.
    if (image.size.x < 1 || image.size.y < 1 ||
        image.rgba.size() != static_cast<size_t>(image.size.x) * static_cast<size_t>(image.size.y) * 4) {
        error = "cannot write " + path.string() + ": the image is empty";
        return false;
    }
    std::string encoded;
    if (!stbi_write_png_to_func(appendBytes, &encoded, image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4)) {
        error = "cannot write " + path.string() + ": the image could not be encoded";
        return false;
    }
    const storage::AtomicWriteResult written = storage::writeFileAtomically(path, encoded);
    if (!written.replaced) {
        error = "cannot write " + path.string() + ": " + written.problem;
        return false;
    }
    return true;
}

// `image` is changed only on success, so a failed call leaves the caller's picture intact.
bool decodePng(std::string_view bytes, const std::string& name, Image& image, std::string& error, int maxSide) {
    // This cap also keeps the size within int, which the decoder call takes.
    if (bytes.size() > kMaxPngFileBytes) {
        error = "cannot read " + name + ": it is larger than the " + std::to_string(kMaxPngFileBytes) +
                " bytes a PNG file may have";
        return false;
    }
    if (std::string fault = checkPng(bytes, maxSide); !fault.empty()) {
        error = "cannot read " + name + ": " + fault;
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count,
    // so the copy below multiplies by 4 instead.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        // The decoder leaves some faults without a reason.
        const char* reason = stbi_failure_reason();
        error = "cannot read " + name + ": " + (reason ? reason : "the file is damaged");
        return false;
    }
    image.size = {w, h};
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

// A missing file gets its own wording; other read problems pass on the storage layer's text. The
// side limit is the default one.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error) {
    storage::ReadResult read = storage::readFileText(path, kMaxPngFileBytes);
    if (read.missing || !read.error.empty()) {
        error = "cannot read " + path.string() + ": " + (read.missing ? "file not found" : read.error);
        return false;
    }
    return decodePng(read.contents, path.string(), image, error);
}

} // namespace platform::gfx
