// PNG decoding into TImages. Needs no display; reads tests/fixtures/png/ (made by the
// make-fixtures script there) and writes broken variants of them into a temporary folder.
#include "platform/PngLoader.hpp"
#include "support/Pixels.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

const std::string kFixtures = MARLIX_SOURCE_DIR "/tests/fixtures/png/";

using Rows = std::vector<std::vector<TBGRAPixel>>;

void ExpectPixels(const TImage& image, const Rows& rows) {
    ASSERT_EQ(image.height, static_cast<int>(rows.size()));
    ASSERT_EQ(image.width, static_cast<int>(rows[0].size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            EXPECT_EQ(image.At(x, y), rows[y][x]) << "at " << x << "," << y;
}

struct TGoodCase {
    const char* file;
    Rows pixels;
    friend void PrintTo(const TGoodCase& c, std::ostream* os) { *os << c.file; }
};

const TBGRAPixel kClear = Rgba(0, 0, 0, 0);

const TGoodCase kGoodCases[] = {
    // The alpha-0 pixel loses its colour; alpha 1 keeps it.
    {"rgba8.png",
     {{Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 128), kClear},
      {Rgba(0, 0, 255, 255), Rgba(255, 255, 255, 255), Rgba(1, 2, 3, 1)}}},
    // No alpha channel: opaque. Three-channel rows are padded in the pixbuf.
    {"rgb8.png",
     {{Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 255), Rgba(10, 20, 30, 255)},
      {Rgba(0, 0, 255, 255), Rgba(255, 255, 255, 255), Rgba(1, 2, 3, 255)}}},
    // 16-bit channels keep their high byte; alpha 0x00FF becomes 0, so the pixel is cleared.
    {"rgba16.png", {{Rgba(0x12, 0x34, 0xAB, 255), kClear}}},
    // Palette entry 1 is transparent through tRNS.
    {"palette.png",
     {{Rgba(200, 10, 20, 255), kClear}, {Rgba(60, 70, 80, 255), Rgba(200, 10, 20, 255)}}},
    {"grey.png", {{Rgba(0, 0, 0, 255), Rgba(200, 200, 200, 255)}}},
    {"grey-alpha.png", {{Rgba(90, 90, 90, 255), kClear, Rgba(90, 90, 90, 64)}}},
};

class PngGood : public testing::TestWithParam<TGoodCase> {};

TEST_P(PngGood, DecodesToBgraWithClearedTransparentPixels) {
    TImage image;
    std::string reason;
    ASSERT_TRUE(LoadPng(kFixtures + GetParam().file, image, reason)) << reason;
    ExpectPixels(image, GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PngGood, testing::ValuesIn(kGoodCases), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
});

TEST(PngLoader, DecodesAdam7Interlacing) {
    TImage image;
    std::string reason;
    ASSERT_TRUE(LoadPng(kFixtures + "interlaced.png", image, reason)) << reason;
    Rows expected(9, std::vector<TBGRAPixel>(9));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            expected[y][x] = Rgba(x * 20, y * 20, x + y, 255);
    ExpectPixels(image, expected);
}

std::string Fixture(const std::string& name) {
    return TTempDir::Read(kFixtures + name);
}

struct TBadCase {
    const char* label;
    std::string bytes;
    const char* reasonStart; // what the reason must begin with
};

std::vector<TBadCase> BadCases() {
    const std::string good = Fixture("rgba8.png");
    std::string badSignature = good;
    badSignature[1] = 'Q';
    std::string badCrc = good;
    badCrc[good.size() - 20] ^= 0x40; // inside the IDAT data
    // The end chunk is the last 12 bytes: length, type and CRC, with no data.
    const std::string noEnd = good.substr(0, good.size() - 12);
    std::string badEndCrc = good;
    badEndCrc.back() ^= 0x01;
    // A chunk whose upper-case first letter makes it critical, though no decoder knows it.
    const std::string unknownType = "PrIv";
    const auto unknownCrc = crc32(0, reinterpret_cast<const Bytef*>(unknownType.data()), 4);
    const std::string unknownCritical = std::string(4, '\0') + unknownType +
                                        std::string{char(unknownCrc >> 24), char(unknownCrc >> 16),
                                                    char(unknownCrc >> 8), char(unknownCrc)};
    return {
        {"empty", "", "not a PNG file"},
        {"inside_signature", good.substr(0, 4), "not a PNG file"},
        {"signature_only", good.substr(0, 8), "damaged PNG file"},
        {"inside_header", good.substr(0, 20), "damaged PNG file"},
        {"inside_image_data", good.substr(0, good.size() - 20), "damaged PNG file"},
        {"wrong_signature", badSignature, "not a PNG file"},
        {"corrupted_image_data", badCrc, "damaged PNG file"},
        // The chunks after the image data are read and checked too.
        {"no_end_chunk", noEnd, "damaged PNG file"},
        {"damaged_end_chunk", badEndCrc, "damaged PNG file"},
        {"unknown_critical_chunk_after_image_data",
         noEnd + unknownCritical + good.substr(noEnd.size()), "damaged PNG file"},
        {"complete_chunks_too_little_data", Fixture("short-data.png"), "damaged PNG file"},
        {"svg_named_png", Fixture("svg-named.png"), "not a PNG file"},
        {"gif_named_png", Fixture("gif-named.png"), "not a PNG file"},
        {"larger_than_the_cap", Fixture("too-wide.png"), "image of 1025 x 1 pixels"},
    };
}

TEST(PngLoader, RefusesBrokenAndForeignFilesAndLeavesTheImage) {
    for (const TBadCase& c : BadCases()) {
        SCOPED_TRACE(c.label);
        TImage image(1, 1);
        image.At(0, 0) = Rgba(1, 2, 3, 4);
        std::string reason;
        EXPECT_FALSE(DecodePng(c.bytes, image, reason));
        EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
        EXPECT_EQ(image.width, 1);
        EXPECT_EQ(image.At(0, 0), Rgba(1, 2, 3, 4));
    }
}

TEST(PngLoader, TheCapIsInclusive) {
    TImage image;
    std::string reason;
    EXPECT_FALSE(LoadPng(kFixtures + "too-wide.png", image, reason, 1024));
    EXPECT_TRUE(LoadPng(kFixtures + "too-wide.png", image, reason, 1025)) << reason;
    EXPECT_EQ(image.width, 1025);
}

TEST(PngLoader, UnreadableFilesGiveTheSystemsReason) {
    TTempDir dir;
    TImage image;
    std::string reason;
    EXPECT_FALSE(LoadPng(dir / "missing.png", image, reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(LoadPng(dir.Path(), image, reason));
    EXPECT_EQ(reason, "Is a directory");
    // A FIFO would block a plain open until someone writes to it.
    const std::string fifo = dir / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadPng(fifo, image, reason));
    EXPECT_EQ(reason, "not a regular file");
}

} // namespace
