#include "widgets/Art.hpp"

#include "widgets/EmbeddedFiles.hpp"

#include <cstring>
#include <gdkmm/pixbufloader.h>

Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName) {
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        const TEmbeddedFile& file = kEmbeddedFiles[i];
        if (fileName == file.name) {
            // Named, the loader need not guess the format from the bytes, which costs more than
            // decoding these small files.
            Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create("png");
            loader->write(file.data, file.size);
            loader->close();
            return loader->get_pixbuf();
        }
    }
    return {};
}
