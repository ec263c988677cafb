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

std::vector<Glib::RefPtr<Gdk::Pixbuf>> MarlixIconSizes() {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> sizes;
    for (const char* name : {"marlix-48.png", "marlix-32.png", "marlix-16.png"}) {
        if (Glib::RefPtr<Gdk::Pixbuf> icon = EmbeddedPixbuf(name)) {
            sizes.push_back(icon);
        }
    }
    return sizes;
}

Glib::RefPtr<Gdk::Pixbuf> ButtonPicture(TButtonPicture picture) {
    // In the order of TButtonPicture.
    static const char* const kFiles[] = {"broom.png", "floppy-disk.png", "information.png",
                                         "tools.png", "quit.png",        "plus.png",
                                         "minus.png", "pinned-notes.png"};
    return EmbeddedPixbuf(kFiles[static_cast<int>(picture)]);
}
