// Pictures the build embeds into the program, for windows and buttons.
#pragma once

#include <gdkmm/pixbuf.h>
#include <string>

// A PNG embedded at build time (data/icons/ and ui/art/), by file name; empty when the build
// found no such file.
Glib::RefPtr<Gdk::Pixbuf> EmbeddedPixbuf(const std::string& fileName);
