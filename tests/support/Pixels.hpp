// Writing and printing pixels in tests: colours read red, green, blue, alpha, as people say them.
#pragma once

#include "platform/Image.hpp"

#include <ostream>

inline TBGRAPixel Rgba(int r, int g, int b, int a) {
    return TBGRAPixel{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(a)};
}

// Found by GoogleTest's printers, so failures show colours instead of raw bytes.
inline void PrintTo(const TBGRAPixel& p, std::ostream* os) {
    *os << "rgba(" << int(p.red) << "," << int(p.green) << "," << int(p.blue) << ","
        << int(p.alpha) << ")";
}
