#include "widgets/Art.hpp"

#include "platform/Image.hpp"
#include "widgets/CairoImage.hpp"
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

Glib::RefPtr<Gdk::Pixbuf> StockGlyph(Gtk::Widget& widget, const Gtk::StockID& stock) {
    Glib::RefPtr<Gdk::Pixbuf> icon = widget.render_icon(stock, Gtk::ICON_SIZE_MENU);
    if (icon && (icon->get_width() != 16 || icon->get_height() != 16)) {
        icon = icon->scale_simple(16, 16, Gdk::INTERP_BILINEAR);
    }
    return icon;
}

Glib::RefPtr<Gdk::Pixbuf> PinnedNotesGlyph() {
    // A back note, a front note with written lines, and the pin through both.
    static const char* const kRows[16] = {
        "........rr......", //
        ".......rRRr.....", //
        "..kkkkkrRRrkk...", //
        "..kYYYYkrrkYk...", //
        "..kYkkkkkkkkkkk.", //
        "..kYkyyyyyyyyyk.", //
        "..kYkyllllllyyk.", //
        "..kYkyyyyyyyyyk.", //
        "..kYkyllllllyyk.", //
        "..kYkyyyyyyyyyk.", //
        "..kkkyllllyyyyk.", //
        "....kyyyyyyyyyk.", //
        "....kylllllyyyk.", //
        "....kyyyyyyyyYk.", //
        "....kyyyyyyyYYk.", //
        "....kkkkkkkkkkk.", //
    };
    struct TInk {
        char key;
        TBGRAPixel colour; // blue, green, red, alpha
    };
    static const TInk kInks[] = {
        {'k', {0, 80, 120, 255}},   // outline
        {'y', {90, 235, 255, 255}}, // paper
        {'Y', {30, 190, 230, 255}}, // paper in shade
        {'l', {60, 150, 170, 255}}, // writing
        {'r', {40, 40, 230, 255}},  // pin
        {'R', {20, 20, 150, 255}},  // pin in shade
    };
    TImage image(16, 16); // transparent where no ink is named
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            for (const TInk& ink : kInks) {
                if (kRows[y][x] == ink.key) {
                    image.At(x, y) = ink.colour;
                }
            }
        }
    }
    return ImageToPixbuf(image);
}
