/*
 * Checks picture decoding, encoding, sampling and resizing against tiny images whose right pixels
 * can be worked out by hand. Pixel rows count from the bottom, while PNG and JPEG files store the
 * top row first, so several tests use different top and bottom rows to expose a missing flip. The
 * last two tests damage valid files byte by byte and expect an empty result from decode rather
 * than a wrong picture.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace plat;

namespace {

// setPixels takes the pixels row by row from the bottom, so the first two entries are row 0.
Image twoRows() {
    // Bottom row red, top row blue.
    Image img(2, 2, PixelFormat::Rgba32);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Color px[] = {red, red, blue, blue};
    img.setPixels(px);
    return img;
}

}  // namespace

// An encoder and a decoder that both left out the flip would still pass here; the next test, with
// a file not made by this encoder, catches that.
TEST(Image, PngRoundTripKeepsTopRowOnTop) {
    const Image img = twoRows();
    const Bytes png = img.encodePng();
    const auto back = Image::decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixel(0, 1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(back->pixel(1, 0), (Color{1, 0, 0, 1}));
}

TEST(Image, DecodedFileKeepsItsTopRowOnTop) {
    // Written by hand: the file's first row (top) is red, its second (bottom) blue.
    std::ifstream in(GESTO_TEST_FIXTURES "/top_red_bottom_blue.png", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that fails to open gives empty bytes, which the ASSERT on the decoded
    // image then reports.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto img = Image::decode(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->format(), PixelFormat::Rgb24);
    EXPECT_EQ(img->pixel(0, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(img->pixel(1, 0), (Color{0, 0, 1, 1}));
}

// Unequal sides expose swapped dimensions. JPEG is lossy and the edge between white and black
// falls inside one 8 x 8 block, so the colours are read at rows 0 and 7, farthest from that edge,
// and with a tolerance.
TEST(Image, JpegDecodesToFileSizeAndRoughColours) {
    Image img(16, 8, PixelFormat::Rgb24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) img.setPixel(x, y, y < 4 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    const auto back = Image::decode(img.encodeJpeg(95));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 16);
    EXPECT_EQ(back->height(), 8);
    EXPECT_EQ(back->format(), PixelFormat::Rgb24);
    EXPECT_GT(back->pixel(3, 0).r, 0.9f);
    EXPECT_LT(back->pixel(3, 7).r, 0.1f);
}

TEST(Image, BilinearSamplesAtCentresEdgesAndBetween) {
    Image img(2, 1, PixelFormat::Rgb24);
    img.setPixel(0, 0, {0, 0, 0, 1});
    img.setPixel(1, 0, {1, 1, 1, 1});
    struct Case { float u; float expected; };
    // A coordinate maps to u * width - 0.5 in pixel units: 0.25 gives 0, the first centre, 0.5
    // gives 0.5, an even mix, and 0 gives -0.5, which clamps to 0.
    const Case cases[] = {
        {0.0f, 0.0f},   // left edge clamps to the first centre
        {0.25f, 0.0f},  // first centre
        {0.5f, 0.5f},   // half way between the centres
        {0.75f, 1.0f},  // second centre
        {1.0f, 1.0f},   // right edge clamps
    };
    for (const Case& c : cases) EXPECT_NEAR(img.sampleBilinear(c.u, 0.5f).r, c.expected, 1.0f / 255) << c.u;
    // v = 0 addresses row 0 (the bottom row).
    const Image rows = twoRows();
    EXPECT_EQ(rows.sampleBilinear(0.5f, 0.0f), (Color{1, 0, 0, 1}));
    EXPECT_EQ(rows.sampleBilinear(0.5f, 1.0f), (Color{0, 0, 1, 1}));
}

TEST(Image, ResizedSamplesAtTargetCentres) {
    const Image big = twoRows().resized(4, 4);
    EXPECT_EQ(big.pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(big.pixel(3, 3), (Color{0, 0, 1, 1}));
    // Target row 1 has its centre at 1.5 / 4 = 0.375, which is 0.375 * 2 - 0.5 = 0.25 in source
    // rows: three quarters red and one quarter blue.
    EXPECT_NEAR(big.pixel(1, 1).r, 0.75f, 1.0f / 255);
}

TEST(Image, BadBytesFailCleanly) {
    Bytes png = twoRows().encodePng();
    // 20 bytes are the 8-byte signature, the length and type of the IHDR chunk and its width, so
    // the file ends in the middle of the header.
    Bytes truncated(png.begin(), png.begin() + 20);
    Bytes huge = png;
    // IHDR width field (bytes 16..19) set to 100000.
    huge[16] = 0x00; huge[17] = 0x01; huge[18] = 0x86; huge[19] = 0xa0;
    const Bytes cases[] = {{}, {'h', 'e', 'l', 'l', 'o'}, truncated, huge, {0xff, 0xd8, 0xff, 0x00}};
    for (const Bytes& b : cases) EXPECT_FALSE(Image::decode(b)) << b.size();
}

TEST(Image, DamagedPicturesAreRefused) {
    // Pictures of stored slots are outside input: a checksum or table that does not hold is refused.
    const Bytes png = twoRows().encodePng();
    // Returns the offset of a chunk's length field, starting after the 8-byte signature. A chunk
    // is length, type, data and checksum, so the next one is 12 + length bytes on. Zero means not
    // found and cannot be a real result, as the search starts at 8.
    const auto chunk = [&](const char* type) {
        for (std::size_t i = 8; i + 8 <= png.size();) {
            const std::size_t length = (std::size_t(png[i]) << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3];
            if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(i + 4))) return i;
            i += 12 + length;
        }
        return std::size_t{0};
    };
    const std::size_t idat = chunk("IDAT");
    ASSERT_GT(idat, 0u);
    Bytes badCrc = png;
    // The low two bytes of the length are enough for a 2 x 2 picture, whose data is far below
    // 65536 bytes.
    const std::size_t idatLength = (std::size_t(png[idat + 2]) << 8) | png[idat + 3];
    // The checksum follows 8 bytes of length and type and the data itself; flipping its first byte
    // leaves the compressed data intact.
    badCrc[idat + 8 + idatLength] ^= 0xff;

    Image photo(16, 16, PixelFormat::Rgb24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) photo.setPixel(x, y, Color{x / 15.0f, y / 15.0f, 0.5f, 1});
    Bytes badHuffman = photo.encodeJpeg(90);
    const std::uint8_t marker[] = {0xff, 0xc4};
    auto dht = std::search(badHuffman.begin(), badHuffman.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(dht, badHuffman.end());
    // After the marker come two length bytes and one table id, so the 16 counts are bytes 5 to 20.
    // At 255 apiece they claim 4080 codes.
    std::fill(dht + 5, dht + 21, 0xff);  // code counts far beyond 256 symbols

    for (const auto& [what, bytes] : {std::pair{"png checksum", badCrc}, std::pair{"jpeg huffman table", badHuffman}}) {
        EXPECT_FALSE(Image::decode(bytes)) << what;
    }
}
