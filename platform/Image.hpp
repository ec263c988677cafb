// A 32-bit image: one byte each of blue, green, red and alpha, in that order in memory.
#pragma once

#include <cstdint>
#include <vector>

struct TBGRAPixel {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;
    bool operator==(const TBGRAPixel& o) const {
        return blue == o.blue && green == o.green && red == o.red && alpha == o.alpha;
    }
    bool operator!=(const TBGRAPixel& o) const { return !(*this == o); }
};
static_assert(sizeof(TBGRAPixel) == 4, "pixels are packed BGRA");

struct TImage {
    int width = 0;
    int height = 0;
    std::vector<TBGRAPixel> pixels; // row-major, width * height

    TImage() = default;
    TImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    TBGRAPixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const TBGRAPixel& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Where an image of srcW x srcH placed with its top-left corner at (x, y) overlaps a target of
// dstW x dstH: target pixels [dstX, dstX + width) x [dstY, dstY + height), starting at source
// pixel (srcX, srcY). width or height is 0 when nothing overlaps.
struct TOverlap {
    int dstX = 0;
    int dstY = 0;
    int srcX = 0;
    int srcY = 0;
    int width = 0;
    int height = 0;
    bool None() const { return width <= 0 || height <= 0; }
};

// Safe for any offset, however far outside the target it lies.
TOverlap Overlap(int srcW, int srcH, int dstW, int dstH, int x, int y);
