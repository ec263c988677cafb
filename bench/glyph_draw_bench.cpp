// Cost of drawing: a 32-character coloured name on the main preview (424 x 40), the whole
// character map (256 x 128), and as the floor for each, one plain copy of as many pixels as the
// drawing lays. Run from the repository root it uses the committed glyph set (chars/), elsewhere
// stand-in glyphs; the benchmarks' label says which.
#include "common/uCommon.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "platform/Blend.hpp"
#include "platform/PngLoader.hpp"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The glyphs this test program draws with.
TGlyphSet Glyphs;

const char* LoadGlyphsOnce() {
    static const char* const source = [] {
        const char* used = "chars/";
        for (int c = 0; c < 128; ++c) {
            std::string reason;
            const std::string path = "chars/" + std::to_string(c) + ".png";
            if (!LoadPng(path, Glyphs[c], reason)) {
                used = "stand-in glyphs";
                // Stand-in: a half-covered white cell, so blending still does real work.
                Glyphs[c] = TImage(16, 16);
                for (int i = 0; i < 256; i += 2)
                    Glyphs[c].pixels[i] = TBGRAPixel{255, 255, 255, static_cast<std::uint8_t>(i)};
            }
        }
        return used;
    }();
    return source;
}

// 32 visible characters in seven colours, with the codes between them.
const std::string kName = "^1Marlix^7_^3Open^5Arena^8Player^2#4242^4!!!^6xy";

TImage GreyPanel() {
    TImage panel(424, 40);
    Fill(panel, TBGRAPixel{72, 72, 72, 255});
    return panel;
}

void BM_DrawColoredName(benchmark::State& state) {
    state.SetLabel(LoadGlyphsOnce());
    if (StripColorCodes(kName).size() != 32)
        state.SkipWithError("the name must have 32 visible characters");
    TImage panel = GreyPanel();
    for (auto _ : state) {
        DrawColoredName(Glyphs, kName, panel);
        benchmark::DoNotOptimize(panel.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_DrawColoredName);

void BM_DrawCharMap(benchmark::State& state) {
    state.SetLabel(LoadGlyphsOnce());
    TImage map(kCharMapWidth, kCharMapHeight);
    Fill(map, TBGRAPixel{0, 0, 0, 255});
    for (auto _ : state) {
        DrawCharMap(Glyphs, map);
        benchmark::DoNotOptimize(map.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 128);
}
BENCHMARK(BM_DrawCharMap);

// The floor: one plain copy of as many pixels as a drawing lays (32 or 128 cells of 16 x 16).
void BM_PlainCopy(benchmark::State& state) {
    const std::size_t pixels = static_cast<std::size_t>(state.range(0)) * 16 * 16;
    std::vector<TBGRAPixel> source(pixels, TBGRAPixel{1, 2, 3, 255}), target(pixels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), pixels * sizeof(TBGRAPixel));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCopy)->Arg(32)->Arg(128);

} // namespace

BENCHMARK_MAIN();
