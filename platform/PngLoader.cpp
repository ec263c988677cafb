#include "platform/PngLoader.hpp"

#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/PngDataBound.hpp"

#include <cerrno>
#include <cstring>
#include <png.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureSize = 8;
// Signature, then the IHDR chunk's length and type, width and height (big-endian).
constexpr std::size_t kHeaderSize = 24;
// A PNG of kPngMaxSide squared compresses to far less; anything bigger is not a glyph.
constexpr std::size_t kMaxFileSize = 32u << 20;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

bool CheckHeader(const std::string& bytes, int maxSide, std::string& reason) {
    if (bytes.size() < kSignatureSize || bytes.compare(0, kSignatureSize, kSignature) != 0) {
        reason = "not a PNG file";
        return false;
    }
    if (bytes.size() < kHeaderSize || bytes.compare(12, 4, "IHDR") != 0) {
        reason = "damaged PNG file (no image header)";
        return false;
    }
    const std::uint32_t w = BigEndian32(bytes, 16);
    const std::uint32_t h = BigEndian32(bytes, 20);
    const auto limit = static_cast<std::uint32_t>(maxSide);
    if (w > limit || h > limit) {
        reason = "image of " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels, larger than " + std::to_string(maxSide) + " on a side";
        return false;
    }
    return true;
}

// Where in the file the data of an IDAT chunk lies.
struct TSpan {
    std::size_t begin, end;
};

// Where libpng reads from, and what its handlers leave for the caller. The bound on the image data
// (CheckPngImageData) is checked only where the data can hold more than the rows took: libpng then
// reads on into it after the last row, or warns of it, or fails.
struct TPngSource {
    TPngSource(const std::string& file, const std::vector<TSpan>& imageData)
        : bytes(file), idat(imageData) {}

    const std::string& bytes;
    const std::vector<TSpan>& idat;
    std::size_t at = 0;
    std::string error;
    bool rowsRead = false; // all rows but the last decoded
    bool warned = false;
    bool bounded = false; // the bound was checked
    std::string bound;    // its reason, when the data passes it

    // Checks the bound once; false, with its reason in bound, when the data passes it.
    bool WithinBound() {
        if (!bounded) {
            bounded = true;
            return CheckPngImageData(bytes, bound);
        }
        return bound.empty();
    }
};

bool InImageData(const TPngSource& source, std::size_t size) {
    for (const TSpan& span : source.idat)
        if (source.at < span.end && source.at + size > span.begin)
            return true;
    return false;
}

void ReadBytes(png_structp png, png_bytep out, std::size_t size) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (size > source->bytes.size() - source->at)
        png_error(png, "the file ends too early");
    // Image data wanted after the last row is more than the rows need, or the stream's end; a
    // bomb would be inflated to its end from here.
    if (source->rowsRead && InImageData(*source, size) && !source->WithinBound())
        png_error(png, "too much image data");
    std::memcpy(out, source->bytes.data() + source->at, size);
    source->at += size;
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
    static_cast<TPngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Warnings cover what libpng passes over by design, such as a damaged optional chunk, and image
// data left over after the rows.
void Warn(png_structp png, png_const_charp) {
    static_cast<TPngSource*>(png_get_error_ptr(png))->warned = true;
}

// Decodes every row as 8-bit BGRA straight into image, then reads on to the end chunk, so that
// each chunk's CRC is checked and missing data fails. Nothing here may need a destructor: a libpng
// error leaves through longjmp. image and rows belong to the caller for that reason.
bool ReadPixels(png_structp png, png_infop info, TImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_strip_16(png); // keeps the high byte
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER); // opaque where the file has no alpha
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * sizeof(TBGRAPixel))
        png_error(png, "unsupported pixel layout");
    image = TImage(static_cast<int>(width), static_cast<int>(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&image.At(0, static_cast<int>(y)));
    // Row by row, as png_read_image reads them: libpng reads what is left of the image data as
    // it finishes the last row, which the bound then watches.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            if (pass == passes - 1 && y == height - 1)
                static_cast<TPngSource*>(png_get_io_ptr(png))->rowsRead = true;
            png_read_row(png, rows[y], nullptr);
        }
    png_read_end(png, info); // without info, libpng would pass over an unknown critical chunk
    return true;
}

// Whether every chunk up to IEND lies inside the file, with where the IDAT chunks' data lies.
// libpng allocates a chunk's buffer from its length field before it reads the data, so a damaged
// length would cost up to 2 GB first.
bool ChunksFit(const std::string& bytes, std::vector<TSpan>& idat) {
    std::uint64_t at = kSignatureSize;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t end = at + 8 + std::uint64_t{BigEndian32(bytes, at)} + 4;
        if (end > bytes.size())
            return false;
        if (bytes.compare(at + 4, 4, "IEND") == 0)
            return true;
        if (bytes.compare(at + 4, 4, "IDAT") == 0)
            idat.push_back({static_cast<std::size_t>(at + 8), static_cast<std::size_t>(end - 4)});
        at = end;
    }
    return false;
}

} // namespace

bool DecodePng(const std::string& bytes, TImage& image, std::string& reason, int maxSide) {
    if (!CheckHeader(bytes, maxSide, reason))
        return false;
    std::vector<TSpan> idat;
    if (!ChunksFit(bytes, idat)) {
        // The bound's reason comes first, as for every file it refuses.
        if (CheckPngImageData(bytes, reason))
            reason = "damaged PNG file (the file ends too early)";
        return false;
    }
    TPngSource source(bytes, idat);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, Fail, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        reason = "cannot decode (out of memory)";
        return false;
    }
    png_set_read_fn(png, &source, ReadBytes);
    TImage decoded;
    std::vector<png_bytep> rows;
    const bool ok = ReadPixels(png, info, decoded, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    // A file that fails, or that libpng warns of, may hold more image data than the rows need:
    // the bound's reason comes first, as for every file it refuses.
    if ((!ok || source.warned) && !source.WithinBound()) {
        reason = source.bound;
        return false;
    }
    if (!ok) {
        reason = "damaged PNG file (" + source.error + ")";
        return false;
    }
    for (TBGRAPixel& p : decoded.pixels)
        if (p.alpha == 0)
            p = TBGRAPixel{};
    image = std::move(decoded);
    return true;
}

bool LoadPng(const std::string& path, TImage& image, std::string& reason, int maxSide) {
    // A FIFO or device under a glyph's name must not stall or flood start-up.
    std::string bytes;
    if (int err = ReadRegularFile(path, kMaxFileSize, bytes)) {
        reason = err == EINVAL ? "not a regular file" : ErrorText(err);
        return false;
    }
    return DecodePng(bytes, image, reason, maxSide);
}
