// The bound on a PNG's image data: a deflate bomb is refused, and image data of exactly the size
// the header needs still decodes. Needs no display; every file is made in memory by the test.
#include "platform/PngDataBound.hpp"
#include "platform/PngLoader.hpp"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace {

enum : int { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

std::string BigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return BigEndian(std::uint32_t(data.size())) + body + BigEndian(std::uint32_t(crc));
}

// The image data in IDAT chunks of piece bytes each (one chunk by default).
std::string Png(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced,
                const std::string& idat, std::size_t piece = std::string::npos) {
    std::string header = BigEndian(width) + BigEndian(height);
    header += {char(depth), char(colour), 0, 0, char(interlaced ? 1 : 0)};
    std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
    if (colour == kPalette)
        png += Chunk("PLTE", std::string(3, '\xff'));
    for (std::size_t at = 0; at < idat.size(); at += piece)
        png += Chunk("IDAT", idat.substr(at, piece));
    return png + Chunk("IEND", "");
}

std::string Compress(const std::string& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// A valid zlib stream of `mebibytes` MiB of zeros in about 1 KB a MiB: one MiB is deflated once
// with a full flush, which resets the history, so the same bytes stand for every further MiB.
std::string ZeroBomb(unsigned mebibytes) {
    const std::string zeros(1u << 20, '\0');
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    auto run = [&](const std::string& in, int flush) {
        std::string out(2 * compressBound(uLong(in.size())) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    std::string stream = run(zeros, Z_FULL_FLUSH);
    const std::string repeat = run(zeros, Z_FULL_FLUSH);
    for (unsigned i = 2; i < mebibytes; ++i)
        stream += repeat;
    std::string tail = run("", Z_FINISH);
    deflateEnd(&z);
    // The trailer holds the checksum of the two MiB deflate saw; give it that of all of them.
    const uLong one = adler32(1, reinterpret_cast<const Bytef*>(zeros.data()), uInt(zeros.size()));
    uLong sum = one;
    for (unsigned i = 1; i < mebibytes; ++i)
        sum = adler32_combine(sum, one, z_off_t(zeros.size()));
    tail.replace(tail.size() - 4, 4, BigEndian(std::uint32_t(sum)));
    return stream + tail;
}

TEST(PngDataBound, ADeflateBombIsRefusedBeforeDecoding) {
    // 256 x 256 RGBA needs 256 rows of 1 + 1024 bytes; this data inflates to 2 GiB.
    const std::string bomb = Png(256, 256, 8, kRgba, false, ZeroBomb(2048));
    ASSERT_LT(bomb.size(), 4u << 20);
    TImage image(1, 1);
    std::string reason;
    EXPECT_FALSE(DecodePng(bomb, image, reason, 256));
    EXPECT_EQ(reason,
              "damaged PNG file (its image data inflates to more than 256 x 256 pixels need)");
    EXPECT_EQ(image.width, 1);
}

struct TLayout {
    const char* label;
    std::uint32_t width, height;
    int depth, colour;
    bool interlaced;
    friend void PrintTo(const TLayout& c, std::ostream* os) { *os << c.label; }
};

// Rows of packed sub-byte pixels round up; interlaced passes without pixels have no filter bytes.
const TLayout kLayouts[] = {
    {"grey1_9x3", 9, 3, 1, kGrey, false},
    {"palette2_7x2", 7, 2, 2, kPalette, false},
    {"grey4_5x5_interlaced", 5, 5, 4, kGrey, true},
    {"greyalpha8_3x1", 3, 1, 8, kGreyAlpha, false},
    {"rgb16_2x1_interlaced", 2, 1, 16, kRgb, true},
    {"rgba16_9x9_interlaced", 9, 9, 16, kRgba, true},
};

class PngDataExact : public testing::TestWithParam<TLayout> {};

TEST_P(PngDataExact, TheNeededSizeDecodesAndOneByteMoreIsRefused) {
    const TLayout& c = GetParam();
    const std::uint64_t needed =
        PngImageDataSize(c.width, c.height, c.depth, c.colour, c.interlaced);
    ASSERT_LT(needed, 4096u);
    // All zeros: filter type 0 on every row, black or palette entry 0 in every pixel.
    const std::string exact(needed, '\0');
    TImage image;
    std::string reason;
    EXPECT_TRUE(DecodePng(Png(c.width, c.height, c.depth, c.colour, c.interlaced, Compress(exact)),
                          image, reason))
        << reason;
    EXPECT_EQ(image.width, int(c.width));
    EXPECT_EQ(image.height, int(c.height));
    EXPECT_FALSE(
        DecodePng(Png(c.width, c.height, c.depth, c.colour, c.interlaced, Compress(exact + '\0')),
                  image, reason));
    EXPECT_EQ(reason.rfind("damaged PNG file (its image data inflates to more than", 0), 0u)
        << reason;
}

// In one-byte IDAT chunks, libpng reads the last of them as it finishes the last row, and the bound
// is looked at there: the same holds.
TEST_P(PngDataExact, InOneByteChunksTheNeededSizeDecodesAndOneByteMoreIsRefused) {
    const TLayout& c = GetParam();
    const std::string exact(PngImageDataSize(c.width, c.height, c.depth, c.colour, c.interlaced),
                            '\0');
    TImage image;
    std::string reason;
    EXPECT_TRUE(DecodePng(
        Png(c.width, c.height, c.depth, c.colour, c.interlaced, Compress(exact), 1), image, reason))
        << reason;
    EXPECT_FALSE(DecodePng(
        Png(c.width, c.height, c.depth, c.colour, c.interlaced, Compress(exact + '\0'), 1), image,
        reason));
    EXPECT_EQ(reason.rfind("damaged PNG file (its image data inflates to more than", 0), 0u)
        << reason;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngDataExact, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
