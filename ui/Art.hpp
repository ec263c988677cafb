// Marlix's own pictures: the program's icon for its windows and the buttons' fixed pictures of
// ui/art/, which no icon theme changes (and whose loading asks no theme).
#pragma once

#include <gdkmm/pixbuf.h>
#include <vector>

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
