// One pass of the scanner over a name, as every user of it runs the loop: the visible text and,
// per visible character, its colour index and drawing colour.
#pragma once

#include "names/ColorCodes.hpp"

#include <string>
#include <vector>

struct TScanned {
    std::string visible;
    std::vector<int> colors;
    std::vector<TBGRAPixel> pixels;
};

inline TScanned Scan(const std::string& name) {
    TScanned out;
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length) {
        if (NextVisibleChar(scan)) {
            out.visible += static_cast<char>(scan.current);
            out.colors.push_back(scan.colorIndex);
            out.pixels.push_back(scan.color);
            ++scan.position;
        }
    }
    return out;
}
