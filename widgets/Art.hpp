// Pictures for windows and buttons: the program's icon, theme icons, and our own glyphs.
#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/stockid.h>
#include <gtkmm/widget.h>
#include <string>
#include <vector>

// A PNG embedded at build time (data/icons/ and ui/art/), by file name; empty when the build
// found no such file.
Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName);

// The program's window icon in 48, 32 and 16 pixels; the sizes the build did not find are left out.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> MarlixIconSizes();

// The user's theme icon for a stock item at 16 x 16, rendered for widget; empty when the theme
// has none.
Glib::RefPtr<Gdk::Pixbuf> StockGlyph(Gtk::Widget& widget, const Gtk::StockID& stock);

// Our own 16 x 16 picture of two yellow notes held by a red pin.
Glib::RefPtr<Gdk::Pixbuf> PinnedNotesGlyph();
