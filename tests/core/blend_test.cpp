// Gamma-space blending and clipping of TImages. Needs no display and no files.
#include "platform/Blend.hpp"
#include "support/Pixels.hpp"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// The round trip over 256 values means no two bytes may share an expanded value, and the strict
// growth check keeps them in order. The small end is the tight spot: 1 expands to only 5.
TEST(Gamma, ExpansionFollowsThePowerAndCompressionUndoesIt) {
    // v -> round(65535 * (v / 255)^1.7)
    const std::pair<int, int> known[] = {{0, 0}, {1, 5}, {72, 7635}, {128, 20305}, {255, 65535}};
    for (const auto& [v, e] : known) {
        EXPECT_EQ(GammaExpand(static_cast<std::uint8_t>(v)), e) << "v = " << v;
    }
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        EXPECT_EQ(GammaCompress(GammaExpand(byte)), v);
        if (v > 0) {
            EXPECT_GT(GammaExpand(byte), GammaExpand(static_cast<std::uint8_t>(v - 1)));
        }
    }
    // Compression maps 65536 inputs onto 256 bytes, so neighbours often tie and only a fall is an
    // error. ASSERT ends the test at the first fall instead of printing thousands of them.
    for (int e = 1; e < 65536; ++e) {
        ASSERT_GE(GammaCompress(static_cast<std::uint16_t>(e)),
                  GammaCompress(static_cast<std::uint16_t>(e - 1)))
            << "e = " << e;
    }
}

// The tables are made at compile time without the C library; every entry must still be the
// library's power, rounded.
TEST(Gamma, TablesMatchTheLibraryPower) {
    // lround rounds halves away from zero, which for these non-negative values is upwards.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(GammaExpand(static_cast<std::uint8_t>(v)),
                  std::lround(65535.0 * std::pow(v / 255.0, 1.7)))
            << "v = " << v;
    for (int e = 0; e < 65536; ++e)
        ASSERT_EQ(GammaCompress(static_cast<std::uint16_t>(e)),
                  std::lround(255.0 * std::pow(e / 65535.0, 1.0 / 1.7)))
            << "e = " << e;
}

// One row for ExpectEach: dst is the target before the operation, expected the same pixel after
// it. The label is printed when the row fails.
struct TPixelCase {
    const char* label;
    TBGRAPixel dst;
    TBGRAPixel src;
    TBGRAPixel expected;
};

using TOp = void (*)(TImage&, const TImage&, int, int);

// op on one pixel over one pixel, for each case.
void ExpectEach(TOp op, std::initializer_list<TPixelCase> cases) {
    // Both images are made anew for each case, so no result leaks into the next one.
    for (const TPixelCase& c : cases) {
        TImage d(1, 1), s(1, 1);
        d.At(0, 0) = c.dst;
        s.At(0, 0) = c.src;
        op(d, s, 0, 0);
        EXPECT_EQ(d.At(0, 0), c.expected) << c.label;
    }
}

// Each channel is a * b / 255, rounded: 160 under 128 gives 80.3, so 80, and 72 under 200 gives
// 56.5, so 56. Alpha is copied from the source, not multiplied. The last case forbids a shortcut
// for alpha 0: red must still become 255 * 128 / 255 = 128.
TEST(Multiply, MultipliesColoursAndTakesTheSourceAlpha) {
    ExpectEach(Multiply, {
                             {"white keeps the colour", Rgba(255, 160, 0, 255),
                              Rgba(255, 255, 255, 255), Rgba(255, 160, 0, 255)},
                             {"white's alpha carries over", Rgba(255, 160, 0, 255),
                              Rgba(255, 255, 255, 77), Rgba(255, 160, 0, 77)},
                             {"black stays black", Rgba(255, 160, 0, 255), Rgba(0, 0, 0, 255),
                              Rgba(0, 0, 0, 255)},
                             {"grey scales each channel", Rgba(255, 160, 72, 255),
                              Rgba(128, 128, 200, 90), Rgba(128, 80, 56, 90)},
                             {"transparent source clears", Rgba(255, 255, 255, 255),
                              Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0)},
                             {"a coloured transparent pixel still multiplies",
                              Rgba(255, 255, 0, 255), Rgba(128, 0, 200, 0), Rgba(128, 0, 0, 0)},
                         });
}

// The half white case, traced: 72 expands to 7635 and white to 65535. Weighted 127 and 128 out of
// 255 they give about 36698, which compresses to 181. Alpha 1 over black gives 65535 / 255 = 257,
// which compresses to 10, where a plain average would give 1.
TEST(LayOnto, MixesInTheExpandedSpaceAndKeepsTheTargetOpaque) {
    const TBGRAPixel grey = Rgba(72, 72, 72, 255);
    ExpectEach(
        LayOnto,
        {
            {"alpha 0 leaves the target, whatever its colour", grey, Rgba(9, 9, 9, 0), grey},
            {"alpha 255 replaces the colour", grey, Rgba(255, 160, 0, 255), Rgba(255, 160, 0, 255)},
            // The plain average would be 164.
            {"half white over grey is lighter than the average", grey, Rgba(255, 255, 255, 128),
             Rgba(181, 181, 181, 255)},
            {"half black over white", Rgba(255, 255, 255, 255), Rgba(0, 0, 0, 128),
             Rgba(169, 169, 169, 255)},
            {"channels mix apart", Rgba(0, 220, 255, 255), Rgba(255, 30, 0, 64),
             Rgba(113, 187, 215, 255)},
            {"alpha 1 still shows", Rgba(0, 0, 0, 255), Rgba(255, 255, 255, 1),
             Rgba(10, 10, 10, 255)},
        });
}

TEST(Fill, SetsEveryPixel) {
    TImage image(3, 2);
    Fill(image, Rgba(1, 2, 3, 4));
    // Four different channel values make a swapped channel show up.
    for (const TBGRAPixel& p : image.pixels) {
        EXPECT_EQ(p, Rgba(1, 2, 3, 4));
    }
}

// A 4 x 3 source of distinct opaque pixels placed on a 6 x 5 target: each target pixel must
// receive exactly the source pixel over it, and no other pixel may change.
TEST(Clipping, OnlyTheOverlapIsTouchedAtEveryEdge) {
    // One expected value serves both operations: over opaque white, Multiply leaves the source
    // colour as it is, and LayOnto with alpha 255 replaces the target. A new operation fits here
    // only if it does the same.
    const std::pair<const char*, TOp> ops[] = {{"Multiply", Multiply}, {"LayOnto", LayOnto}};
    // Besides offsets with a partial overlap, some leave a single pixel: -3,-2 puts source pixel
    // 3,2 on 0,0, and 5,4 puts source pixel 0,0 on the far corner. Others, such as -4,0 and 6,0,
    // lie just outside. With the INT_MAX and INT_MIN offsets, adding the image size or negating
    // the offset in int would overflow.
    const std::pair<int, int> offsets[] = {
        {0, 0},
        {1, 1},
        {-1, 0},
        {0, -2},
        {-3, -2},
        {3, 3},
        {4, 1},
        {5, 4},
        {-4, 0},
        {0, -3},
        {6, 0},
        {0, 5},
        {-100, -100},
        {100, 2},
        {-2, 3},
        {2, -1},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
        {INT_MAX, 0},
        {0, INT_MIN},
    };
    // Green encodes x and blue encodes y, so a pixel taken from the wrong place is seen. Blue
    // reaches at most 120, so no source pixel equals the white background.
    TImage src(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.At(x, y) = Rgba(255, 40 * x, 60 * y, 255);
    const TBGRAPixel background = Rgba(255, 255, 255, 255);
    for (const auto& [name, op] : ops) {
        for (const auto& [ox, oy] : offsets) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(ox) + "," +
                         std::to_string(oy));
            TImage dst(6, 5);
            Fill(dst, background);
            op(dst, src, ox, oy);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    // Widened before subtracting: 0 - INT_MIN is 2147483648, one more than an int
                    // holds.
                    const long long sx = static_cast<long long>(x) - ox;
                    const long long sy = static_cast<long long>(y) - oy;
                    const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                    const TBGRAPixel expected =
                        covered ? src.At(static_cast<int>(sx), static_cast<int>(sy)) : background;
                    // The first wrong pixel ends the whole test; the trace above names the
                    // operation and offset.
                    ASSERT_EQ(dst.At(x, y), expected) << "at " << x << "," << y;
                }
        }
    }
}

// Covers an image without pixels as source and as target. The check reads pixel 1,1 because that
// is where the second call places the origin of the empty source.
TEST(Clipping, EmptyImagesAreHarmless) {
    TImage dst(2, 2), empty;
    Fill(dst, Rgba(1, 1, 1, 255));
    Multiply(dst, empty, 0, 0);
    LayOnto(dst, empty, 1, 1);
    LayOnto(empty, dst, 0, 0);
    EXPECT_EQ(dst.At(1, 1), Rgba(1, 1, 1, 255));
}

} // namespace
