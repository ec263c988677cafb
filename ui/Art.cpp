/*
 * Fetches the embedded window icons and button pictures by file name.
 */
#include "ui/Art.hpp"

#include "widgets/Art.hpp"

std::vector<Glib::RefPtr<Gdk::Pixbuf>> MarlixIconSizes() {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> sizes;
    for (const char* name : {"marlix-48.png", "marlix-32.png", "marlix-16.png"}) {
        // A size that yields no picture is skipped, so the list may be shorter than three, or
        // empty.
        if (Glib::RefPtr<Gdk::Pixbuf> icon = EmbeddedPixbuf(name)) {
            sizes.push_back(icon);
        }
    }
    return sizes;
}

// The enum's value is the index: Broom, 0, gives broom.png. A new value needs its file at the same
// position.
Glib::RefPtr<Gdk::Pixbuf> ButtonPicture(TButtonPicture picture) {
    // In the order of TButtonPicture.
    static const char* const kFiles[] = {"broom.png", "floppy-disk.png", "information.png",
                                         "tools.png", "quit.png",        "plus.png",
                                         "minus.png", "pinned-notes.png"};
    return EmbeddedPixbuf(kFiles[static_cast<int>(picture)]);
}
