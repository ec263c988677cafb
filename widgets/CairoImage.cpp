/*
 * Copies pixels row by row between straight-alpha images and the buffers of Cairo and GdkPixbuf.
 * Library rows are reached through their stride, since they may be padded, while an image's rows
 * lie end to end. The way to Cairo multiplies colours by alpha and so loses precision; the pixbuf
 * conversions only reorder channels, so an image taken there and back is unchanged.
 */
#include "widgets/CairoImage.hpp"

#include <cstdint>
#include <cstring>

namespace {

// Bytes blue, green, red, alpha read as a little-endian word give 0xAARRGGBB, the layout Cairo
// expects.
constexpr bool kBgraIsCairoWord = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Adding 127 rounds to nearest: 200 at alpha 127 gives 100, where plain division gives 99. The
// result never exceeds alpha, as premultiplied colour requires.
std::uint8_t Premultiply(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

Cairo::RefPtr<Cairo::ImageSurface> ImageToSurface(const TImage& image) {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, image.width, image.height);
    // Cairo wants a flush before its memory is written directly and mark_dirty afterwards, or it
    // may draw from stale cached contents.
    surface->flush();
    unsigned char* data = surface->get_data();
    const int stride = surface->get_stride();
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        const TBGRAPixel* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        // Panels are opaque, and an opaque pixel is its own premultiplied form: on a little-endian
        // machine its bytes, blue first, are already Cairo's word. Only the others are worked out.
        if constexpr (kBgraIsCairoWord) {
            std::memcpy(row, source, sizeof(TBGRAPixel) * static_cast<std::size_t>(image.width));
            // A row opaque throughout, as a panel's rows are, is done: one pass over its words
            // finds that.
            std::uint32_t all = 0xFFFFFFFFu;
            // The top byte stays 0xFF only if every alpha is 0xFF; a single alpha of 0x80 clears
            // bits in it and sends the row to the loop below.
            for (int x = 0; x < image.width; ++x)
                all &= row[x];
            if (all >> 24 == 0xFF)
                continue;
        }
        for (int x = 0; x < image.width; ++x) {
            const TBGRAPixel& p = source[x];
            if (p.alpha == 255) {
                if constexpr (!kBgraIsCairoWord)
                    row[x] = 0xFF000000u | std::uint32_t(p.red) << 16 |
                             std::uint32_t(p.green) << 8 | p.blue;
                continue;
            }
            // Red 200 alone at alpha 128 becomes 0x80640000; alpha 0 gives 0 whatever the colour.
            row[x] =
                std::uint32_t(p.alpha) << 24 | std::uint32_t(Premultiply(p.red, p.alpha)) << 16 |
                std::uint32_t(Premultiply(p.green, p.alpha)) << 8 | Premultiply(p.blue, p.alpha);
        }
    }
    surface->mark_dirty();
    return surface;
}

Glib::RefPtr<Gdk::Pixbuf> ImageToPixbuf(const TImage& image) {
    auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, image.width, image.height);
    guint8* data = pixbuf->get_pixels();
    const int stride = pixbuf->get_rowstride();
    for (int y = 0; y < image.height; ++y) {
        guint8* row = data + y * stride;
        for (int x = 0; x < image.width; ++x) {
            const TBGRAPixel& p = image.At(x, y);
            row[4 * x] = p.red;
            row[4 * x + 1] = p.green;
            row[4 * x + 2] = p.blue;
            row[4 * x + 3] = p.alpha;
        }
    }
    return pixbuf;
}

TImage PixbufToImage(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf) {
    TImage image(pixbuf->get_width(), pixbuf->get_height());
    const guint8* data = pixbuf->get_pixels();
    const int stride = pixbuf->get_rowstride();
    const int channels = pixbuf->get_n_channels();
    const bool alpha = pixbuf->get_has_alpha();
    for (int y = 0; y < image.height; ++y) {
        const guint8* row = data + y * stride;
        for (int x = 0; x < image.width; ++x) {
            const guint8* s = row + channels * x;
            // Without alpha a pixel normally has three bytes, so s[3] would belong to the next one
            // or lie past the row; such pixels become opaque.
            image.At(x, y) = TBGRAPixel{s[2], s[1], s[0], alpha ? s[3] : std::uint8_t(255)};
        }
    }
    return image;
}

// Nearest-neighbour scaling blends no colours, so edges stay hard. factor must be at least 1, and
// pixbuf not empty.
Glib::RefPtr<Gdk::Pixbuf> EnlargePixels(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int factor) {
    return pixbuf->scale_simple(pixbuf->get_width() * factor, pixbuf->get_height() * factor,
                                Gdk::INTERP_NEAREST);
}
