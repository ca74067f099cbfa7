#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

Image Pattern(int w, int h) {
    Image image(w, h);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                state = state * 1664525u + 1013904223u;
                image.At(x, y)[c] = static_cast<uint8_t>(state >> 24);
            }
        }
    }
    image.At(0, 0)[3] = 0;  // fully transparent pixels must keep their colour bytes too
    image.At(w - 1, h - 1)[3] = 255;
    return image;
}

}  // namespace

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{64, 64}}) {
        Image original = Pattern(w, h);
        std::vector<uint8_t> png = original.EncodePng();
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        auto back = Image::Decode(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Width(), w);
        EXPECT_EQ(back->Height(), h);
        EXPECT_TRUE(*back == original) << w << "x" << h;
    }
}

TEST(ImageTest, FileRoundTripAndMissingFile) {
    auto path = (std::filesystem::temp_directory_path() / "town_image_test.png").string();
    Image original = Pattern(9, 4);
    ASSERT_TRUE(original.SavePng(path));
    auto back = Image::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == original);

    LogCapture log;
    EXPECT_FALSE(Image::Load(path));
    EXPECT_TRUE(log.Contains("cannot open"));
}

TEST(ImageTest, DecodesJpeg) {
    // A flat colour survives JPEG's loss closely enough to check.
    auto jpeg = Image::Load(TOWN_FIXTURES_DIR "/image/flat.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->Width(), 16);
    EXPECT_EQ(jpeg->Height(), 12);
    EXPECT_NEAR(jpeg->At(8, 6)[0], 200, 4);
    EXPECT_NEAR(jpeg->At(8, 6)[1], 100, 4);
    EXPECT_NEAR(jpeg->At(8, 6)[2], 50, 4);
    EXPECT_EQ(jpeg->At(8, 6)[3], 255);
}

TEST(ImageTest, BadBytesAreRefusedWithAnError) {
    std::vector<uint8_t> png = Pattern(8, 8).EncodePng();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    std::vector<uint8_t> headerOnly(png.begin(), png.begin() + 8);
    for (const auto* bytes : {&truncated, &garbage, &headerOnly}) {
        LogCapture log;
        EXPECT_FALSE(Image::Decode(*bytes));
        EXPECT_EQ(log.Errors().size() >= 1, true);
    }
    LogCapture log;
    EXPECT_FALSE(Image::Decode({}));
    EXPECT_TRUE(Image().EncodePng().empty());
}

// A header may declare a size the decoder would allocate for at once (the fuzz target of picture decoding found a
// JPEG of 634 bytes asking for 10000 x 65281 pixels): such a picture is refused from its header, and a picture at
// the pixel limit still decodes.
TEST(ImageTest, APictureDeclaringTooManyPixelsIsRefusedBeforeItIsDecoded) {
    std::ifstream file(TOWN_FIXTURES_DIR "/image/huge-declared-size.jpg", std::ios::binary);
    const std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(jpeg.size(), 634u);
    std::vector<uint8_t> png = Pattern(8, 8).EncodePng();
    // IHDR's width and height, big-endian, at 16 and 20: 4097 x 4096 is one column past the limit.
    std::vector<uint8_t> wide = png;
    wide[18] = 0x10, wide[19] = 0x01, wide[22] = 0x10, wide[23] = 0x00;
    for (const std::vector<uint8_t>* bytes : {&jpeg, static_cast<const std::vector<uint8_t>*>(&wide)}) {
        LogCapture log;
        EXPECT_FALSE(Image::Decode(*bytes));
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Image: the picture's size is out of range"}));
    }
    const std::optional<Image> largest = Image::Decode(Image(4096, 4096).EncodePng());
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->Width(), 4096);
}
