// Our BGRA images into what GTK draws with. The only places pixels change format.
#pragma once

#include "platform/Image.hpp"

#include <cairomm/surface.h>
#include <gdkmm/pixbuf.h>

// Cairo's ARGB32 is premultiplied, native-endian 32-bit words.
Cairo::RefPtr<Cairo::ImageSurface> ImageToSurface(const TImage& image);
// GdkPixbuf holds straight (not premultiplied) RGBA bytes.
Glib::RefPtr<Gdk::Pixbuf> ImageToPixbuf(const TImage& image);
// The inverse, for images read back from the screen or decoded by GdkPixbuf.
TImage PixbufToImage(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf);
// pixbuf enlarged factor times, each pixel becoming a square of factor x factor.
Glib::RefPtr<Gdk::Pixbuf> EnlargePixels(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int factor);
