/*
 * Loads 128 glyph images from one of two folders and draws with them: names in colour, plain or
 * edged, and a map of every character. Loading comes first, since drawing indexes the set by
 * character code. Both ways of drawing a name run through EachCell, which walks the name, composes
 * one tinted cell at a time and hands it to a callback that lays it on the panel.
 */
#include "names/Glyphs.hpp"

#include "common/Places.hpp"
#include "names/ColorCodes.hpp"
#include "platform/Blend.hpp"
#include "platform/FileTests.hpp"
#include "platform/PngLoader.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Glyphs are drawn in 16-pixel cells; a file far larger than that is a mistake, not a glyph.
constexpr int kGlyphMaxSide = 256;

void ComposeCell(TImage& cell, const TImage& glyph, TBGRAPixel color) {
    Fill(cell, color);
    Multiply(cell, glyph, 0, 0);
}

} // namespace

std::string GlyphPath(const std::string& folder, std::size_t code) {
    return folder + std::to_string(code) + ".png";
}

std::string ChooseGlyphFolder(bool installed, const std::string& perUserFolder) {
    if (!installed)
        return "chars/";
    // One missing file rules out the whole user folder, so glyphs of the two sets are never mixed.
    for (std::size_t code = 0; code < kGlyphCount; ++code)
        if (!PathExists(GlyphPath(perUserFolder, code)))
            return "chars/";
    return perUserFolder;
}

TGlyphPlaces TGlyphPlaces::OfThisProgram() {
    return {WorkingFolderIsInstallTree(), PerUserDir() + "chars/"};
}

TGlyphLoad LoadCharImages(TGlyphSet& glyphs) {
    return LoadCharImages(TGlyphPlaces::OfThisProgram(), glyphs);
}

TGlyphLoad LoadCharImages(const TGlyphPlaces& places, TGlyphSet& glyphs) {
    const std::string folder = ChooseGlyphFolder(places.installed, places.perUserFolder);
    TGlyphLoad load;
    for (std::size_t code = 0; code < glyphs.size(); ++code) {
        load.path = GlyphPath(folder, code);
        if (!LoadPng(load.path, glyphs[code], load.reason, kGlyphMaxSide)) {
            load.ok = false;
            return load;
        }
    }
    load.path.clear();
    load.reason.clear();
    return load;
}

namespace {

// Calls draw(cell, x, y, colour) for each visible character of name centred on panel that can
// show there, with its glyph composed in cell.
template <typename TDraw>
void EachCell(const TGlyphSet& glyphs, const std::string& name, const TImage& panel, TDraw draw) {
    if (name.empty())
        return;
    // 64-bit: a long enough name would overflow the width in int.
    const long long visible = static_cast<long long>(StripColorCodes(name).size());
    // With 10 visible characters on a panel 100 wide, x starts at 50 - 80 = -30: the name stays
    // centred and loses the same at both ends.
    long long x = panel.width / 2 - (visible * kGlyphCell) / 2;
    const int y = panel.height / 2 - kGlyphCell / 2;
    TImage cell(kGlyphCell, kGlyphCell);
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length && x < panel.width) {
        // On a colour code the scan moves past the code itself and x stays, so codes take no room;
        // after a visible character this loop must advance the position.
        if (!NextVisibleChar(scan))
            continue;
        // Bytes above 127 have no entry in the glyph set, so they are skipped here but still move
        // x. A cell at -16 lies wholly off the panel, yet its outline, one pixel wider, still
        // reaches column 0.
        if (scan.current <= 127 && x > -kGlyphCell - 1) {
            ComposeCell(cell, glyphs[scan.current], scan.color);
            draw(cell, static_cast<int>(x), y, scan.color);
        }
        x += kGlyphCell;
        ++scan.position;
    }
}

// Relative luminance (sRGB, 0 to 1) and the WCAG contrast of two luminances.
double Luminance(TBGRAPixel p) {
    const auto linear = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.red) + 0.7152 * linear(p.green) + 0.0722 * linear(p.blue);
}

// The edge the cell's strokes get: the cell's alpha grown by one pixel all round, in colour.
TImage OutlineOf(const TImage& cell, TBGRAPixel colour) {
    // The edge is one pixel larger on each side, so its pixel (x, y) lies over the cell's (x - 1,
    // y - 1). It takes the highest alpha of the 3 x 3 cell pixels around that spot; its corner (0,
    // 0) has only the cell's (0, 0) within range.
    TImage edge(cell.width + 2, cell.height + 2);
    for (int y = 0; y < edge.height; ++y)
        for (int x = 0; x < edge.width; ++x) {
            std::uint8_t alpha = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = x - 1 + dx, cy = y - 1 + dy;
                    if (cx >= 0 && cy >= 0 && cx < cell.width && cy < cell.height)
                        alpha = std::max(alpha, cell.At(cx, cy).alpha);
                }
            edge.At(x, y) = TBGRAPixel{colour.blue, colour.green, colour.red, alpha};
        }
    return edge;
}

} // namespace

void DrawColoredName(const TGlyphSet& glyphs, const std::string& name, TImage& panel) {
    EachCell(glyphs, name, panel, [&panel](const TImage& cell, int x, int y, TBGRAPixel) {
        LayOnto(panel, cell, x, y);
    });
}

TBGRAPixel OutlineColour(TBGRAPixel colour) {
    const double l = Luminance(colour);
    const TBGRAPixel black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // Black wins from a luminance of about 0.18 up: pure red, 0.2126, gives black 5.25 to white's
    // 4.0, while pure blue, 0.0722, gives 2.4 to 8.6 and takes white.
    return ContrastRatio(l, 0.0) >= ContrastRatio(l, 1.0) ? black : white;
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ContrastRatio(TBGRAPixel a, TBGRAPixel b) {
    return ContrastRatio(Luminance(a), Luminance(b));
}

// All edges first, so that no character's edge covers a stroke of its neighbour.
void DrawOutlinedName(const TGlyphSet& glyphs, const std::string& name, TImage& panel) {
    EachCell(glyphs, name, panel, [&panel](const TImage& cell, int x, int y, TBGRAPixel colour) {
        LayOnto(panel, OutlineOf(cell, OutlineColour(colour)), x - 1, y - 1);
    });
    DrawColoredName(glyphs, name, panel);
}

TBlankChars BlankGlyphs(const TGlyphSet& glyphs) {
    TBlankChars blank = GameBlankChars();
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        if (!blank[c])
            continue;
        TImage first(kGlyphCell, kGlyphCell);
        TImage other(kGlyphCell, kGlyphCell);
        for (const TClr& k : ColorTable) {
            ComposeCell(other, glyphs[c], TBGRAPixel{k.blue, k.green, k.red, 255});
            // The first colour's cell is the reference; one differing pixel in another colour
            // means the glyph shows, and the character loses its blank mark.
            if (&k == &ColorTable.front())
                first = other;
            else if (other.pixels != first.pixels)
                blank[c] = false;
        }
    }
    return blank;
}

void DrawEnlarged(TImage& canvas, int factor, const std::function<void(TImage& canvas)>& draw) {
    if (factor <= 1) {
        draw(canvas);
        return;
    }
    // Rounded up, so that a canvas 33 wide at factor 2 gets 17 columns; with 16, its last pixel
    // would read small column 32 / 2 = 16, out of range.
    TImage small((canvas.width + factor - 1) / factor, (canvas.height + factor - 1) / factor);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.At(x, y) = canvas.At(x * factor, y * factor);
    draw(small);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.At(x, y) = small.At(x / factor, y / factor);
}

void DrawCharMap(const TGlyphSet& glyphs, TImage& map) {
    for (int column = 0; column < kCharMapColumns; ++column)
        for (int row = 0; row < kCharMapRows; ++row)
            LayOnto(map, glyphs[static_cast<std::size_t>(row * kCharMapColumns + column)],
                    column * kGlyphCell, row * kGlyphCell);
}

int CharMapHitTest(int button, int x, int y) {
    if (button != 1)
        return -1;
    // Unsigned, so that far-off positions wrap instead of overflowing; the low 8 bits are the
    // same either way. Division truncates toward zero before the conversion.
    const unsigned column = static_cast<unsigned>(x / kGlyphCell);
    const unsigned row = static_cast<unsigned>(y / kGlyphCell);
    // A release at (20, 70) gives column 1, row 4 and code 65. Outside the map, (0, 256) wraps to
    // code 0, while (0, 130) gives 128 and so -1.
    const unsigned code = (row * kCharMapColumns + column) & 0xFFu;
    return code <= 127 ? static_cast<int>(code) : -1;
}
