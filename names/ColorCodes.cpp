/*
 * Walks a name one step at a time, either over a visible byte or over a two-byte colour code.
 * StartNameScan sets the state up, and the caller loops on NextVisibleChar while position is
 * within length, as StripColorCodes does.
 */
#include "names/ColorCodes.hpp"

// Indexed by the code's digit, in the same order as ColorNames; the '8' limit in NextVisibleChar
// matches these nine entries.
const std::array<TClr, 9> ColorTable = {{
    {0, 0, 0},       // ^0 black
    {255, 0, 0},     // ^1 red
    {0, 255, 0},     // ^2 green
    {255, 255, 0},   // ^3 yellow
    {0, 0, 255},     // ^4 blue
    {0, 255, 255},   // ^5 cyan
    {255, 0, 255},   // ^6 magenta
    {255, 255, 255}, // ^7 white
    {255, 160, 0},   // ^8 orange
}};

const std::array<const char*, 9> ColorNames = {"black", "red",     "green", "yellow", "blue",
                                               "cyan",  "magenta", "white", "orange"};

TNameScan StartNameScan(const std::string& name) {
    TNameScan scan;
    scan.text = &name;
    scan.length = static_cast<int>(name.size());
    SetColorFromIndex(scan);
    return scan;
}

void SetColorFromIndex(TNameScan& scan) {
    const TClr& c = ColorTable[static_cast<std::size_t>(scan.colorIndex)];
    scan.color = TBGRAPixel{c.blue, c.green, c.red, 255};
}

bool NextVisibleChar(TNameScan& scan) {
    const std::string& text = *scan.text;
    scan.current = static_cast<unsigned char>(text[static_cast<std::size_t>(scan.position - 1)]);
    // Zero past the end is no digit, so a "^" ending the name stays visible.
    scan.lookahead = scan.position < scan.length
                         ? static_cast<unsigned char>(text[static_cast<std::size_t>(scan.position)])
                         : 0;
    if (scan.current == '^' && scan.lookahead >= '0' && scan.lookahead <= '8') {
        scan.colorIndex = scan.lookahead - '0';
        SetColorFromIndex(scan);
        scan.position += 2;
        return false;
    }
    return true;
}

// "^^1a" gives "^a": the first "^" has no digit after it and is kept, then "^1" is dropped.
std::string StripColorCodes(const std::string& name) {
    std::string visible;
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length) {
        if (NextVisibleChar(scan)) {
            visible += static_cast<char>(scan.current);
            ++scan.position;
        }
    }
    return visible;
}
