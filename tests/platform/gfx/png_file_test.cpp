// PNG decoding of files that may be hostile: the size is judged from the header before anything is
// decoded, data that inflates beyond its image is refused, and each refusal names the file.
#include "platform/gfx/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/file_io.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

using platform::gfx::Image;

// The whole file as bytes; a std::string keeps the zero bytes a PNG contains. EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
std::string fixture(const char* name) {
    platform::storage::ReadResult read =
        platform::storage::readFileText(std::filesystem::path(SCENTSTACK_TEST_DATA) / "hostile" / name);
    EXPECT_TRUE(read.error.empty() && !read.missing) << name;
    return read.contents;
}

TEST(PngFile, AnInterlacedImageDecodesToItsPixels) {
    Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::decodePng(fixture("interlaced_2x2.png"), "two.png", image, error)) << error;
    ASSERT_EQ(image.size, glm::ivec2(2, 2));
    // Red and green above blue and white. Each of the first three checks looks at one channel; the
    // sum for white reaches 765 only if all three channels are 255.
    EXPECT_EQ(image.at(0, 0)[0], 255);
    EXPECT_EQ(image.at(1, 0)[1], 255);
    EXPECT_EQ(image.at(0, 1)[2], 255);
    EXPECT_EQ(image.at(1, 1)[0] + image.at(1, 1)[1] + image.at(1, 1)[2], 3 * 255);
}

TEST(PngFile, HostileFilesAreRefusedNamingTheFileAndWhy) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"idat_length_2g.png", "past the end of the file"},
        {"huge_16384.png", "16384x16384, larger than the 4096 pixels a side"},
        {"inflates_far.png", "inflates to more than the 2 bytes a 1x1 image needs"},
    };
    for (const auto& c : cases) {
        Image image;
        std::string error;
        // The name passed here is not the path fixture() read, so finding it in the error shows
        // that the caller's name is the one reported.
        EXPECT_FALSE(platform::gfx::decodePng(fixture(c.file), std::string("textures/") + c.file, image, error)) << c.file;
        EXPECT_NE(error.find(std::string("textures/") + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(image.size, glm::ivec2(0));
    }
    // Cut short anywhere, a good file is refused, never read past its end.
    const std::string good = fixture("interlaced_2x2.png");
    // A PNG ends with the 12 bytes of its IEND chunk. The longest cut, at size - 13, thus loses
    // that chunk and one byte before it.
    for (size_t n = 0; n < good.size() - 12; ++n) {
        Image image;
        std::string error;
        EXPECT_FALSE(platform::gfx::decodePng(good.substr(0, n), "cut.png", image, error)) << n;
        EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
    }
}

TEST(PngFile, TheSideLimitIsTheCallersToSet) {
    Image image;
    std::string error;
    // The last argument replaces the limit of 4096 pixels a side seen above, so a good 2x2 image
    // is too large for 1.
    EXPECT_FALSE(platform::gfx::decodePng(fixture("interlaced_2x2.png"), "two.png", image, error, 1));
    EXPECT_NE(error.find("2x2, larger than the 1 pixels a side"), std::string::npos) << error;
}

TEST(PngFile, AScreenshotReplacesAFileButNeverWritesThroughALink) {
    test_support::TempDir folder("png");
    Image image;
    image.size = {2, 1};
    // Two pixels of four bytes, with differing colour values, so swapped channels or pixels would
    // not compare equal.
    image.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
    const auto shot = folder.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(platform::gfx::writePng(shot, image, error)) << error;
    Image back;
    ASSERT_TRUE(platform::gfx::readPng(shot, back, error)) << error;
    EXPECT_EQ(back.rgba, image.rgba);

    const auto outside = folder.path() / "outside.txt";
    { std::ofstream(outside) << "keep me"; }
    const auto linked = folder.path() / "linked.png";
    std::filesystem::create_symlink(outside, linked);
    EXPECT_FALSE(platform::gfx::writePng(linked, image, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    // Had the write followed the link, this text would have been replaced by PNG data.
    EXPECT_EQ(platform::storage::readFileText(outside).contents, "keep me");
}

} // namespace
