#include "platform/Blend.hpp"

#include <array>

namespace {

constexpr long double kGamma = 1.7L;
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;

// Natural logarithm for x > 0: x = m * 2^k with m in [1, 2), log m = 2 atanh((m - 1) / (m + 1)).
constexpr long double Log(long double x) {
    int k = 0;
    for (; x >= 2; x /= 2)
        ++k;
    for (; x < 1; x *= 2)
        --k;
    const long double z = (x - 1) / (x + 1);
    long double term = z;
    long double sum = 0;
    for (int n = 1; term > 1e-21L || term < -1e-21L; n += 2, term *= z * z)
        sum += term / n;
    return 2 * sum + k * kLn2;
}

// e^t for t <= 0: t = n ln 2 + r with r in (-ln 2, 0], e^r by its series.
constexpr long double Exp(long double t) {
    const long n = static_cast<long>(t / kLn2);
    const long double r = t - n * kLn2;
    long double term = 1;
    long double sum = 1;
    for (int i = 1; term > 1e-21L || term < -1e-21L; ++i) {
        term *= r / i;
        sum += term;
    }
    for (long i = n; i < 0; ++i)
        sum /= 2;
    return sum;
}

// x^y for x in [0, 1], rounded half away from zero to an integer.
constexpr long RoundedPower(long double scale, long double x, long double y) {
    return static_cast<long>(scale * (x == 0 ? 0 : Exp(y * Log(x))) + 0.5L);
}

// Made by the compiler: working out the 65,536 compressions at start-up would take milliseconds.
// The compression is monotonic, so the compiler only looks for the first e of each of its 256
// values, where rounding 255 (e / 65535)^(1 / 1.7) reaches it, and fills the runs between.
struct TGammaTables {
    std::array<std::uint16_t, 256> expand{};
    std::array<std::uint8_t, 65536> compress{};

    static constexpr long Compress(long e) { return RoundedPower(255, e / 65535.0L, 1 / kGamma); }

    constexpr TGammaTables() {
        for (int v = 0; v < 256; ++v)
            expand[v] = static_cast<std::uint16_t>(RoundedPower(65535, v / 255.0L, kGamma));
        long first = 0;
        for (long v = 0; v < 256; ++v) {
            long next = 65536;
            if (v < 255) {
                // Near where the inverse power puts it, then moved onto the exact boundary.
                next = RoundedPower(65535, (v + 0.5L) / 255, kGamma);
                while (next > first && Compress(next - 1) > v)
                    --next;
                while (Compress(next) <= v)
                    ++next;
            }
            for (long e = first; e < next; ++e)
                compress[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(v);
            first = next;
        }
    }
};

constexpr TGammaTables kTables;

std::uint8_t MultiplyChannel(std::uint8_t a, std::uint8_t b) {
    // 65535 * 65535 + 32767 still fits in 32 bits.
    const std::uint32_t product = std::uint32_t{kTables.expand[a]} * kTables.expand[b];
    return kTables.compress[(product + 32767) / 65535];
}

std::uint8_t MixChannel(std::uint32_t alpha, std::uint8_t over, std::uint8_t under) {
    const std::uint32_t mixed =
        alpha * kTables.expand[over] + (255 - alpha) * kTables.expand[under];
    return kTables.compress[(mixed + 127) / 255];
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
    return kTables.expand[v];
}

std::uint8_t GammaCompress(std::uint16_t e) {
    return kTables.compress[e];
}

void Fill(TImage& image, TBGRAPixel color) {
    for (TBGRAPixel& p : image.pixels)
        p = color;
}

void Multiply(TImage& dst, const TImage& src, int x, int y) {
    ForOverlap(dst, src, x, y, [](TBGRAPixel& d, const TBGRAPixel& s) {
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
        d.blue = MultiplyChannel(d.blue, s.blue);
        d.green = MultiplyChannel(d.green, s.green);
        d.red = MultiplyChannel(d.red, s.red);
        d.alpha = s.alpha;
    });
}

void LayOnto(TImage& dst, const TImage& src, int x, int y) {
    ForOverlap(dst, src, x, y, [](TBGRAPixel& d, const TBGRAPixel& s) {
        if (s.alpha == 0)
            return;
        if (s.alpha == 255) {
            d.blue = s.blue;
            d.green = s.green;
            d.red = s.red;
            return;
        }
        d.blue = MixChannel(s.alpha, s.blue, d.blue);
        d.green = MixChannel(s.alpha, s.green, d.green);
        d.red = MixChannel(s.alpha, s.red, d.red);
    });
}
