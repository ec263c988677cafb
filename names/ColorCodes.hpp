// Reading a name that carries the game's colour codes: "^" followed by a digit 0 to 8 colours the
// characters after it; every other byte is one visible character.
#pragma once

#include "platform/Image.hpp"

#include <array>
#include <cstdint>
#include <string>

struct TClr {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

extern const std::array<TClr, 9> ColorTable;
// The colours' names as a player says them, "black" to "orange".
extern const std::array<const char*, 9> ColorNames;

constexpr int StartColorIndex = 7; // white

// The state of one pass over a name. Positions are 1-based, as the scanning loop counts them.
struct TNameScan {
    const std::string* text = nullptr;
    int length = 0;
    int position = 1;
    unsigned char current = 0;
    unsigned char lookahead = 0;
    int colorIndex = StartColorIndex;
    TBGRAPixel color;
};

// A scan at the start of name, in the start colour. name must outlive the scan.
TNameScan StartNameScan(const std::string& name);

void SetColorFromIndex(TNameScan& scan);

// One step, only while 1 <= position <= length. True when current is a visible character (the
// caller then moves position on by one); false when a code was consumed (position moved by two).
bool NextVisibleChar(TNameScan& scan);

// name with every colour code removed.
std::string StripColorCodes(const std::string& name);
