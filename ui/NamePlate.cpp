#include "ui/NamePlate.hpp"

#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "platform/Blend.hpp"

#include <algorithm>

namespace {

const TBGRAPixel kPlateGrey{72, 72, 72, 255};

// dst takes src shrunk by whole source pixels averaged over each target pixel's share.
void ShrinkInto(const TImage& src, TImage& dst) {
    for (int y = 0; y < dst.height; ++y) {
        const int y0 = y * src.height / dst.height;
        const int y1 = std::max(y0 + 1, (y + 1) * src.height / dst.height);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = x * src.width / dst.width;
            const int x1 = std::max(x0 + 1, (x + 1) * src.width / dst.width);
            int sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const TBGRAPixel& p = src.At(sx, sy);
                    sum[0] += p.blue;
                    sum[1] += p.green;
                    sum[2] += p.red;
                    sum[3] += p.alpha;
                }
            const int n = (y1 - y0) * (x1 - x0);
            dst.At(x, y) = TBGRAPixel{
                static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                static_cast<std::uint8_t>(sum[2] / n), static_cast<std::uint8_t>(sum[3] / n)};
        }
    }
}

void Copy(const TImage& src, TImage& dst, int left, int top) {
    const TOverlap o = Overlap(src.width, src.height, dst.width, dst.height, left, top);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            dst.At(o.dstX + x, o.dstY + y) = src.At(o.srcX + x, o.srcY + y);
}

// The first count visible characters of name, with the codes before and among them.
std::string FirstVisible(const std::string& name, int count) {
    TNameScan scan = StartNameScan(name);
    while (count > 0 && scan.position <= scan.length) {
        if (NextVisibleChar(scan)) {
            ++scan.position;
            --count;
        }
    }
    return name.substr(0, static_cast<std::size_t>(scan.position - 1));
}

constexpr int kCutMarkWidth = 10; // three 2-pixel dots with a pixel of edge round each

// As many characters as fit beside the mark, at full size, and the mark: three light dots edged
// in black at the plate's right end.
void DrawCutPlate(const TGlyphSet& glyphSet, const std::string& name, TImage& canvas) {
    const int height = kGlyphCell + 2 * kPlateMargin;
    const int room = canvas.width - kPlateMargin;
    const int fit = std::max(0, (room - 2 * kPlateMargin - kCutMarkWidth) / kGlyphCell);
    const int width = std::max(0, fit * kGlyphCell) + 2 * kPlateMargin + kCutMarkWidth;
    TImage plate(std::min(width, std::max(room, 1)), height);
    Fill(plate, kPlateGrey);
    TImage glyphs(fit * kGlyphCell + 2 * kPlateMargin, height);
    Fill(glyphs, kPlateGrey);
    DrawOutlinedName(glyphSet, FirstVisible(name, fit), glyphs);
    Copy(glyphs, plate, 0, 0);
    const TBGRAPixel light{230, 230, 230, 255}, edge{0, 0, 0, 255};
    const int base = height / 2 + kGlyphCell / 2 - 4; // near the glyphs' baseline
    for (int dot = 0; dot < 3; ++dot) {
        const int left = plate.width - kCutMarkWidth + dot * 3;
        for (int y = base - 1; y <= base + 2; ++y)
            for (int x = left - 1; x <= left + 2; ++x)
                if (x >= 0 && x < plate.width && y >= 0 && y < plate.height) {
                    const bool inside = x >= left && x <= left + 1 && y >= base && y <= base + 1;
                    if (inside || plate.At(x, y) == kPlateGrey)
                        plate.At(x, y) = inside ? light : edge;
                }
    }
    Copy(plate, canvas, std::max(0, room - plate.width), canvas.height / 2 - plate.height / 2);
}

} // namespace

void DrawNamePlate(const TGlyphSet& glyphs, const std::string& name, TImage& canvas,
                   TPlateAlign align) {
    const long long visible = static_cast<long long>(StripColorCodes(name).size());
    if (visible == 0 || canvas.Empty())
        return;
    const int height = kGlyphCell + 2 * kPlateMargin;
    // Only what can show is drawn: a centred plate is cut at the canvas's edges.
    const long long natural = visible * kGlyphCell + 2 * kPlateMargin;
    const int width = static_cast<int>(std::min<long long>(natural, canvas.width));
    if (align == TPlateAlign::Centre) {
        TImage plate(width, height);
        Fill(plate, kPlateGrey);
        // Drawn on a plate the size of the canvas's width, the name is centred and cut as the
        // preview cuts it.
        DrawOutlinedName(glyphs, name, plate);
        Copy(plate, canvas, (canvas.width - width) / 2, canvas.height / 2 - height / 2);
        return;
    }
    if (align == TPlateAlign::RightCut && natural > canvas.width - kPlateMargin) {
        DrawCutPlate(glyphs, name, canvas);
        return;
    }
    TImage plate(static_cast<int>(natural), height);
    Fill(plate, kPlateGrey);
    DrawOutlinedName(glyphs, name, plate);
    // Shrunk to fit, but never below half size, where the glyphs stop being readable; what is
    // still too wide keeps its start and loses its end.
    const int room = canvas.width - kPlateMargin;
    if (plate.width > room && room > 0) {
        const int width = std::max(room, plate.width / 2);
        TImage shrunk(width, std::max(1, plate.height * width / plate.width));
        ShrinkInto(plate, shrunk);
        plate = std::move(shrunk);
    }
    Copy(plate, canvas, std::max(0, room - plate.width), canvas.height / 2 - plate.height / 2);
}
