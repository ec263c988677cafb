/*
 * Supplies the widgets with pixbufs from three sources: image files built into the program, the
 * stock icons of a widget's theme, and a glyph drawn from a character map. EmbeddedPixbuf looks a
 * file up by name and decodes it, giving an empty pointer for an unknown name, and MarlixIconSizes
 * gathers its results.
 */
#include "platform/widgets/Art.hpp"

#include "platform/Image.hpp"
#include "platform/widgets/CairoImage.hpp"
#include "platform/widgets/EmbeddedFiles.hpp"

#include <cstring>
#include <gdkmm/pixbufloader.h>

Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName) {
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        const TEmbeddedFile& file = kEmbeddedFiles[i];
        if (fileName == file.name) {
            Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create();
            loader->write(file.data, file.size);
            // The loader must be closed before the pixbuf is taken, since this tells it that the
            // data is complete. Data it cannot decode raises a Glib::Error from write or close.
            loader->close();
            return loader->get_pixbuf();
        }
    }
    return {};
}

std::vector<Glib::RefPtr<Gdk::Pixbuf>> MarlixIconSizes() {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> sizes;
    for (const char* name : {"marlix-48.png", "marlix-32.png", "marlix-16.png"}) {
        // A name that is not found is left out, so the list can be shorter, but it keeps the order
        // from large to small.
        if (Glib::RefPtr<Gdk::Pixbuf> icon = EmbeddedPixbuf(name)) {
            sizes.push_back(icon);
        }
    }
    return sizes;
}

Glib::RefPtr<Gdk::Pixbuf> StockGlyph(Gtk::Widget& widget, const Gtk::StockID& stock) {
    Glib::RefPtr<Gdk::Pixbuf> icon = widget.render_icon(stock, Gtk::ICON_SIZE_MENU);
    // An empty icon is passed on as it is. Scaling sets both sides to 16 without keeping the
    // proportions.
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
    TImage image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            TBGRAPixel& p = image.At(x, y);
            switch (kRows[y][x]) {
            case 'k':
                // The values run blue, green, red, alpha: 'r' with 40, 40, 230 is a red.
                p = {0, 80, 120, 255};
                break;
            case 'y':
                p = {90, 235, 255, 255};
                break;
            case 'Y':
                p = {30, 190, 230, 255};
                break;
            case 'l':
                p = {60, 150, 170, 255};
                break;
            case 'r':
                p = {40, 40, 230, 255};
                break;
            case 'R':
                p = {20, 20, 150, 255};
                break;
            default:
                p = {0, 0, 0, 0};
                break;
            }
        }
    }
    return ImageToPixbuf(image);
}
