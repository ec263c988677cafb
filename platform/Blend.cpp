#include "platform/Blend.hpp"

#include <array>
#include <cmath>

namespace {

constexpr double kGamma = 1.7;

struct TGammaTables {
    std::array<std::uint16_t, 256> expand;
    std::array<std::uint8_t, 65536> compress;

    TGammaTables() {
        for (int v = 0; v < 256; ++v)
            expand[v] =
                static_cast<std::uint16_t>(std::lround(65535.0 * std::pow(v / 255.0, kGamma)));
        for (int e = 0; e < 65536; ++e)
            compress[e] =
                static_cast<std::uint8_t>(std::lround(255.0 * std::pow(e / 65535.0, 1.0 / kGamma)));
    }
};

const TGammaTables& Tables() {
    static const TGammaTables tables;
    return tables;
}

std::uint8_t MultiplyChannel(const TGammaTables& t, std::uint8_t a, std::uint8_t b) {
    // 65535 * 65535 + 32767 still fits in 32 bits.
    const std::uint32_t product = std::uint32_t{t.expand[a]} * t.expand[b];
    return t.compress[(product + 32767) / 65535];
}

std::uint8_t MixChannel(const TGammaTables& t, std::uint32_t alpha, std::uint8_t over,
                        std::uint8_t under) {
    const std::uint32_t mixed = alpha * t.expand[over] + (255 - alpha) * t.expand[under];
    return t.compress[(mixed + 127) / 255];
}

// Calls f(dstPixel, srcPixel) for every pixel where src, placed at (x, y), overlaps dst.
template <typename F> void ForOverlap(TImage& dst, const TImage& src, int x, int y, F f) {
    const TOverlap o = Overlap(src.width, src.height, dst.width, dst.height, x, y);
    for (int row = 0; row < o.height; ++row) {
        TBGRAPixel* d = &dst.At(o.dstX, o.dstY + row);
        const TBGRAPixel* s = &src.At(o.srcX, o.srcY + row);
        for (int col = 0; col < o.width; ++col)
            f(d[col], s[col]);
    }
}

} // namespace

std::uint16_t GammaExpand(std::uint8_t v) {
    return Tables().expand[v];
}

std::uint8_t GammaCompress(std::uint16_t e) {
    return Tables().compress[e];
}

void Fill(TImage& image, TBGRAPixel color) {
    for (TBGRAPixel& p : image.pixels)
        p = color;
}

void Multiply(TImage& dst, const TImage& src, int x, int y) {
    const TGammaTables& t = Tables();
    ForOverlap(dst, src, x, y, [&t](TBGRAPixel& d, const TBGRAPixel& s) {
        // Glyph pixels are nearly all white or cleared; both have exact shortcuts, since
        // C(E(v)) == v and E(0) == 0.
        if (s.blue == 255 && s.green == 255 && s.red == 255) {
            d.alpha = s.alpha;
            return;
        }
        if (s == TBGRAPixel{}) {
            d = s;
            return;
        }
        d.blue = MultiplyChannel(t, d.blue, s.blue);
        d.green = MultiplyChannel(t, d.green, s.green);
        d.red = MultiplyChannel(t, d.red, s.red);
        d.alpha = s.alpha;
    });
}

void LayOnto(TImage& dst, const TImage& src, int x, int y) {
    const TGammaTables& t = Tables();
    ForOverlap(dst, src, x, y, [&t](TBGRAPixel& d, const TBGRAPixel& s) {
        if (s.alpha == 0)
            return;
        if (s.alpha == 255) {
            d.blue = s.blue;
            d.green = s.green;
            d.red = s.red;
            return;
        }
        d.blue = MixChannel(t, s.alpha, s.blue, d.blue);
        d.green = MixChannel(t, s.alpha, s.green, d.green);
        d.red = MixChannel(t, s.alpha, s.red, d.red);
    });
}
