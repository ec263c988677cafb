#include "names/Glyphs.hpp"

#include "common/Places.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "names/ColorCodes.hpp"
#include "platform/Blend.hpp"
#include "platform/PngLoader.hpp"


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
    for (std::size_t code = 0; code < CharImages.size(); ++code)
        if (!ConfigFileExists(GlyphPath(perUserFolder, code)))
            return "chars/";
    return perUserFolder;
}

TGlyphLoad LoadCharImages() {
    const std::string folder =
        ChooseGlyphFolder(WorkingFolderIsInstallTree(), PerUserDir() + "chars/");
    TGlyphLoad load;
    for (std::size_t code = 0; code < CharImages.size(); ++code) {
        load.path = GlyphPath(folder, code);
        if (!LoadPng(load.path, CharImages[code], load.reason, kGlyphMaxSide)) {
            load.ok = false;
            return load;
        }
    }
    load.path.clear();
    load.reason.clear();
    return load;
}

void DrawColoredName(const std::string& name, TImage& panel) {
    if (name.empty())
        return;
    // 64-bit: a long enough name would overflow the width in int.
    const long long visible = static_cast<long long>(StripColorCodes(name).size());
    long long x = panel.width / 2 - (visible * kGlyphCell) / 2;
    const int y = panel.height / 2 - kGlyphCell / 2;
    TImage cell(kGlyphCell, kGlyphCell);
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length && x < panel.width) {
        if (!NextVisibleChar(scan))
            continue;
        if (scan.current <= 127 && x > -kGlyphCell) {
            ComposeCell(cell, CharImages[scan.current], scan.color);
            LayOnto(panel, cell, static_cast<int>(x), y);
        }
        x += kGlyphCell;
        ++scan.position;
    }
}

TBlankChars BlankGlyphs() {
    TBlankChars blank = GameBlankChars();
    for (std::size_t c = 0; c < CharImages.size(); ++c) {
        if (!blank[c])
            continue;
        TImage first(kGlyphCell, kGlyphCell);
        TImage other(kGlyphCell, kGlyphCell);
        for (const TClr& k : ColorTable) {
            ComposeCell(other, CharImages[c], TBGRAPixel{k.blue, k.green, k.red, 255});
            if (&k == &ColorTable.front())
                first = other;
            else if (other.pixels != first.pixels)
                blank[c] = false;
        }
    }
    return blank;
}

void DrawCharMap(TImage& map) {
    for (int column = 0; column < kCharMapColumns; ++column)
        for (int row = 0; row < kCharMapRows; ++row)
            LayOnto(map, CharImages[static_cast<std::size_t>(row * kCharMapColumns + column)],
                    column * kGlyphCell, row * kGlyphCell);
}

int CharMapHitTest(int button, int x, int y) {
    if (button != 1)
        return -1;
    // Unsigned, so that far-off positions wrap instead of overflowing; the low 8 bits are the
    // same either way. Division truncates toward zero before the conversion.
    const unsigned column = static_cast<unsigned>(x / kGlyphCell);
    const unsigned row = static_cast<unsigned>(y / kGlyphCell);
    const unsigned code = (row * kCharMapColumns + column) & 0xFFu;
    return code <= 127 ? static_cast<int>(code) : -1;
}
