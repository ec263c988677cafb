#include "widgets/Toolkit.hpp"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <memory>
#include <pango/pangocairo.h>

void TakeToolkitOptions(int& argc, char**& argv) {
    gtk_parse_args(&argc, &argv);
}

bool StartToolkit(int& argc, char**& argv) {
    static const bool started = [&argc, &argv] {
        // Making the font map starts Pango reading the font configuration on its own thread; the
        // first text measured waits for it. Made first, that reading overlaps the toolkit's own
        // start (the display, the settings, the widget types).
        pango_cairo_font_map_get_default();
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return started;
}

void ReadIconThemeAfterFirstPaint(Gtk::Widget& window) {
    // Any question to the icon theme reads it whole, which the first message box's icon would
    // otherwise wait for. Nothing before the first paint asks it, and read before then it would
    // hold up that paint; so it is read once the loop has nothing left to do after it.
    auto first = std::make_shared<sigc::connection>();
    *first = window.signal_expose_event().connect(
        [first](GdkEventExpose*) {
            first->disconnect();
            Glib::signal_idle().connect_once(
                [] { gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "dialog-information"); },
                Glib::PRIORITY_LOW);
            return false;
        },
        true);
}
