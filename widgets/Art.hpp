// Pictures for windows and buttons: the program's icon and the buttons' own fixed pictures, which
// no icon theme changes (and whose loading asks no theme).
#pragma once

#include <gdkmm/pixbuf.h>
#include <string>
#include <vector>

// A PNG embedded at build time (data/icons/ and ui/art/), by file name; empty when the build
// found no such file.
Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName);

// The program's window icon in 48, 32 and 16 pixels; the sizes the build did not find are left out.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> MarlixIconSizes();

// The 16 x 16 pictures of ui/art/ that buttons show left of their captions.
enum class TButtonPicture {
    Broom,       // clear
    FloppyDisk,  // save
    Information, // about
    Tools,       // settings
    Quit,        // a door with an arrow into it
    Plus,        // add
    Minus,       // remove
    PinnedNotes, // favourites: two yellow notes held by a red pin
};
Glib::RefPtr<Gdk::Pixbuf> ButtonPicture(TButtonPicture picture);
