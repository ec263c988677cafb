#include "platform/PngDataBound.hpp"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace {

constexpr std::size_t kSignatureSize = 8;
// The IHDR chunk, when it is first and whole: signature, length, type and its 13 bytes.
constexpr std::size_t kHeaderEnd = 8 + 8 + 13;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

int BitsPerPixel(int bitDepth, int colourType) {
    switch (colourType) {
    case 0: // grey
    case 3: // palette
        return bitDepth;
    case 2: // RGB
        return 3 * bitDepth;
    case 4: // grey and alpha
        return 2 * bitDepth;
    case 6: // RGBA
        return 4 * bitDepth;
    default:
        return 64;
    }
}

// height rows of width pixels, each row led by its filter byte; UINT64_MAX when that does not fit.
std::uint64_t PassSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel) {
    if (width == 0 || height == 0)
        return 0;
    const std::uint64_t row = 1 + (width * bitsPerPixel + 7) / 8;
    if (row > std::numeric_limits<std::uint64_t>::max() / height)
        return std::numeric_limits<std::uint64_t>::max();
    return row * height;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Counts what a zlib stream fed in pieces inflates to, into a buffer that is reused.
class TInflateCounter {
  public:
    TInflateCounter() { live_ = inflateInit(&stream_) == Z_OK; }
    ~TInflateCounter() {
        if (live_)
            inflateEnd(&stream_);
    }
    TInflateCounter(const TInflateCounter&) = delete;
    TInflateCounter& operator=(const TInflateCounter&) = delete;

    // Feeds data, stopping once more than limit bytes came out. False when nothing more needs
    // feeding: the stream ended, passed the limit, or cannot be read (the decoder's to report).
    bool Feed(const unsigned char* data, std::size_t size, std::uint64_t limit) {
        if (!live_ || done_)
            return false;
        stream_.next_in = const_cast<unsigned char*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        for (;;) {
            stream_.next_out = buffer_;
            stream_.avail_out = sizeof buffer_;
            const int ret = inflate(&stream_, Z_NO_FLUSH);
            produced_ += sizeof buffer_ - stream_.avail_out;
            if (produced_ > limit || (ret != Z_OK && ret != Z_BUF_ERROR)) {
                done_ = true;
                return false;
            }
            // Z_BUF_ERROR: no progress is possible until more input comes.
            if (stream_.avail_out != 0 || ret == Z_BUF_ERROR)
                return true;
        }
    }

    std::uint64_t Produced() const { return produced_; }

  private:
    z_stream stream_{};
    bool live_ = false;
    bool done_ = false;
    std::uint64_t produced_ = 0;
    unsigned char buffer_[1 << 16];
};

} // namespace

std::uint64_t PngImageDataSize(std::uint32_t width, std::uint32_t height, int bitDepth,
                               int colourType, bool interlaced) {
    const std::uint64_t bpp = static_cast<std::uint64_t>(BitsPerPixel(bitDepth, colourType));
    if (!interlaced)
        return PassSize(width, height, bpp);
    // Adam7: first column and row, then the column and row steps of each pass.
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& p : kPasses) {
        const std::uint64_t w = width > std::uint32_t(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint64_t h =
            height > std::uint32_t(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
        total = SaturatingAdd(total, PassSize(w, h, bpp));
    }
    return total;
}

bool CheckPngImageData(const std::string& bytes, std::string& reason) {
    if (bytes.size() < kHeaderEnd || bytes.compare(12, 4, "IHDR") != 0)
        return true;
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t needed = PngImageDataSize(width, height, data[24], data[25], data[28] == 1);

    TInflateCounter counter;
    std::uint64_t at = kSignatureSize;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        const std::uint64_t start = at + 8;
        if (type == "IEND" || length > 0x7fffffffu)
            break;
        if (type == "IDAT") {
            const std::uint64_t present = std::min<std::uint64_t>(length, bytes.size() - start);
            if (!counter.Feed(data + start, present, needed))
                break;
        }
        at = start + length + 4; // the data and its CRC
    }
    if (counter.Produced() <= needed)
        return true;
    reason = "damaged PNG file (its image data inflates to more than " + std::to_string(width) +
             " x " + std::to_string(height) + " pixels need)";
    return false;
}
