#include "platform/Image.hpp"

#include <algorithm>

namespace {

// One axis; 64-bit so that an offset near the int limits cannot overflow.
void Clip1(long long srcLen, long long dstLen, long long at, int& dst, int& src, int& len) {
    const long long lo = std::max(0LL, at);
    const long long hi = std::min(dstLen, at + srcLen);
    if (hi <= lo) {
        dst = src = len = 0;
        return;
    }
    dst = static_cast<int>(lo);
    src = static_cast<int>(lo - at);
    len = static_cast<int>(hi - lo);
}

} // namespace

TOverlap Overlap(int srcW, int srcH, int dstW, int dstH, int x, int y) {
    TOverlap o;
    Clip1(srcW, dstW, x, o.dstX, o.srcX, o.width);
    Clip1(srcH, dstH, y, o.dstY, o.srcY, o.height);
    if (o.None())
        o = TOverlap{};
    return o;
}
