// Fuzzes the glyph decoder with a property: a decoded image is within the size cap, every pixel
// with alpha 0 is all zeros, and a refusal gives a reason and leaves the image as it was. The
// bound on the image data keeps each input fast, so a deflate bomb shows as a timeout.
#include "platform/PngLoader.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int kMaxSide = 64;
constexpr const char* kTarget = "png_fuzz";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TImage image(1, 1);
    image.At(0, 0) = TBGRAPixel{1, 2, 3, 4};
    std::string reason;
    if (!DecodePng(bytes, image, reason, kMaxSide)) {
        Require(!reason.empty(), kTarget, "a refusal gives a reason");
        Require(image.width == 1 && image.height == 1 && image.At(0, 0) == TBGRAPixel{1, 2, 3, 4},
                kTarget, "a refusal leaves the image");
        return 0;
    }
    Require(image.width >= 1 && image.width <= kMaxSide && image.height >= 1 &&
                image.height <= kMaxSide,
            kTarget, "size within the cap");
    Require(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height, kTarget,
            "one pixel for every place");
    for (const TBGRAPixel& p : image.pixels)
        Require(p.alpha != 0 || p == TBGRAPixel{}, kTarget, "clear pixels are all zeros");
    return 0;
}
