#include "platform/PngLoader.hpp"

#include "platform/FileOps.hpp"
#include "platform/PngDataBound.hpp"

#include <cerrno>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The message of a GError, freeing it, without the "Failed to load image “<path>”: " that
// GdkPixbuf puts in front: the path is ours, not the user's.
std::string TakeError(GError* error, const std::string& path) {
    std::string text = error && error->message ? error->message : "cannot decode";
    if (error)
        g_error_free(error);
    const std::size_t at = text.find(path);
    const std::size_t rest = at == std::string::npos ? at : text.find(": ", at + path.size());
    return rest == std::string::npos ? text : text.substr(rest + 2);
}

bool CopyPixels(const GdkPixbuf* pixbuf, TImage& image, std::string& reason) {
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels != (hasAlpha ? 4 : 3)) {
        reason = "unsupported pixel layout";
        return false;
    }
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* base = gdk_pixbuf_read_pixels(pixbuf);
    TImage out(width, height);
    for (int y = 0; y < height; ++y) {
        const guchar* src = base + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, src += channels) {
            const guchar alpha = hasAlpha ? src[3] : 255;
            if (alpha != 0)
                out.At(x, y) = TBGRAPixel{src[2], src[1], src[0], alpha};
        }
    }
    image = std::move(out);
    return true;
}

// Reads a regular file whole. Opening without blocking and checking the type first keeps a FIFO
// or device under a glyph's name from stalling or flooding start-up.
std::string ReadWhole(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ErrorText(errno);
    struct stat st {};
    std::string failure;
    if (::fstat(fd, &st) != 0)
        failure = ErrorText(errno);
    else if (S_ISDIR(st.st_mode))
        failure = ErrorText(EISDIR);
    else if (!S_ISREG(st.st_mode))
        failure = "not a regular file";
    char buf[65536];
    while (failure.empty()) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = ErrorText(errno);
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxFileSize)
            failure = ErrorText(EFBIG);
    }
    CloseFd(fd);
    return failure;
}

} // namespace

bool DecodePng(const std::string& bytes, TImage& image, std::string& reason, int maxSide) {
    // The bound on the image data comes first: a decoder would inflate a bomb to its end.
    if (!CheckHeader(bytes, maxSide, reason) || !CheckPngImageData(bytes, reason))
        return false;
    // GdkPixbuf's whole-file decoder, unlike its incremental loader, fails on missing image data
    // instead of returning a partly filled image. It takes a path; an anonymous in-memory file
    // gives it exactly the bytes checked above.
    const int fd = ::memfd_create("marlix-png", MFD_CLOEXEC);
    if (fd < 0) {
        reason = "cannot decode (" + ErrorText(errno) + ")";
        return false;
    }
    if (const int err = WriteAll(fd, bytes.data(), bytes.size())) {
        CloseFd(fd);
        reason = "cannot decode (" + ErrorText(err) + ")";
        return false;
    }
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(fdPath.c_str(), &error);
    CloseFd(fd);
    if (!pixbuf) {
        // A file error means the in-memory file could not be reopened (no /proc), not bad data.
        const bool ours = error && error->domain == G_FILE_ERROR;
        reason = (ours ? "cannot decode (" : "damaged PNG file (") + TakeError(error, fdPath) + ")";
        return false;
    }
    const bool ok = CopyPixels(pixbuf, image, reason);
    g_object_unref(pixbuf);
    return ok;
}

bool LoadPng(const std::string& path, TImage& image, std::string& reason, int maxSide) {
    std::string bytes;
    if (std::string failure = ReadWhole(path, bytes); !failure.empty()) {
        reason = std::move(failure);
        return false;
    }
    return DecodePng(bytes, image, reason, maxSide);
}
