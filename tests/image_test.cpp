#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "platform/embedded.h"
#include "platform/screen.h"

namespace {
// A PNG in memory of the given format from RGB(A) pixels.
std::vector<unsigned char> EncodePng(const std::vector<uint8_t>& px, int w, int h, bool alpha) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr);
    out.resize(size);
    return out;
}
}  // namespace

TEST(ImageLoading, PureBlackIsMaskedOnlyInImagesWithoutAlpha) {
    const std::vector<uint8_t> rgb = {0, 0, 0, 1, 0, 0, 255, 255, 255, 0, 0, 0};
    const auto png = EncodePng(rgb, 2, 2, false);
    int w = 0, h = 0;
    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), w, h, out));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(out[3], 0);     // black: transparent
    EXPECT_EQ(out[7], 255);   // nearly black: opaque
    EXPECT_EQ(out[11], 255);
    EXPECT_EQ(out[15], 0);

    const std::vector<uint8_t> rgba = {0, 0, 0, 200, 255, 255, 255, 10};
    const auto png2 = EncodePng(rgba, 2, 1, true);
    ASSERT_TRUE(DecodePng(png2.data(), png2.size(), w, h, out));
    EXPECT_EQ(out[3], 200);  // an image with alpha keeps its own
    EXPECT_EQ(out[7], 10);

    const unsigned char junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(DecodePng(junk, sizeof junk, w, h, out));
}

TEST(ImageLoading, StripsAreCutRowByRowAndNeedEnoughCells) {
    // A 3 x 2 sheet of 1 x 1 cells: red, green, blue / white, grey, black.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 9, 9, 9, 0, 0, 0};
    // The registry keeps the first data registered under a name: keep it alive.
    static const std::vector<unsigned char> png = EncodePng(rgb, 3, 2, false);
    RegisterEmbeddedFile("test\\strip.png", png.data(), png.size());
    ImageHandle strip = LoadImageStrip("IncBin::test\\strip.png", 1, 1, 0, 6, -1);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frames, 6);
    EXPECT_EQ(strip->pixels[2][2], 255);  // third cell blue
    EXPECT_EQ(strip->pixels[3][0], 255);  // second row starts with white
    EXPECT_EQ(strip->pixels[5][3], 0);    // black cell masked
    EXPECT_EQ(LoadImageStrip("IncBin::test\\strip.png", 1, 1, 0, 7, -1), nullptr);
    EXPECT_EQ(LoadImageStrip("IncBin::test\\missing.png", 1, 1, 0, 1, -1), nullptr);
    CenterImageHandle(strip);
    EXPECT_FLOAT_EQ(strip->handleX, 0.5f);
}

TEST(ImageLoading, PreparedFilesLoadAsUnprepared) {
    // Decoded in the background ahead of the load: the same image, once; a
    // file that is no picture fails as it would.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 9, 9, 9, 0, 0, 0};
    static const std::vector<unsigned char> png = EncodePng(rgb, 3, 2, false);
    static const unsigned char junk[] = {1, 2, 3, 4};
    RegisterEmbeddedFile("test\\prepared.png", png.data(), png.size());
    RegisterEmbeddedFile("test\\junk.png", junk, sizeof junk);
    ImageHandle plain = LoadImageStrip("IncBin::test\\prepared.png", 1, 1, 0, 6, -1);
    ImageHandle plainFile = LoadImageFile("IncBin::test\\prepared.png", -1);
    PrepareImageFiles({"IncBin::test\\prepared.png", "IncBin::test\\junk.png"});
    ImageHandle strip = LoadImageStrip("IncBin::test\\prepared.png", 1, 1, 0, 6, -1);
    PrepareImageFiles({"IncBin::test\\prepared.png"});
    ImageHandle file = LoadImageFile("IncBin::test\\prepared.png", -1);
    ASSERT_TRUE(plain && plainFile && strip && file);
    EXPECT_EQ(strip->pixels, plain->pixels);
    EXPECT_EQ(file->pixels, plainFile->pixels);
    EXPECT_EQ(file->width, 3);
    EXPECT_EQ(file->frames, 1);
    EXPECT_EQ(LoadImageFile("IncBin::test\\junk.png", -1), nullptr);
}
