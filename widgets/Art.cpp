#include "widgets/Art.hpp"

#include "widgets/EmbeddedFiles.hpp"

#include <cstring>

Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName) {
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        const TEmbeddedFile& file = kEmbeddedFiles[i];
        if (fileName == file.name) {
            // Decoded when the program was built: decoding them here would cost more than
            // anything else the window does before it shows.
            auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, file.width, file.height);
            const std::size_t row = 4 * static_cast<std::size_t>(file.width);
            for (int y = 0; y < file.height; ++y)
                std::memcpy(pixbuf->get_pixels() + y * pixbuf->get_rowstride(),
                            file.rgba + y * row, row);
            return pixbuf;
        }
    }
    return {};
}
