#include "platform/widgets/Toolkit.hpp"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <pango/pangocairo.h>

void TakeToolkitOptions(int& argc, char**& argv) {
    gtk_parse_args(&argc, &argv);
}

bool StartToolkit(int& argc, char**& argv) {
    static const bool started = [&argc, &argv] {
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        // Making the font map starts Pango reading the font configuration on its own thread; the
        // first text measured waits for it. Started now, that reading overlaps whatever comes
        // before the first text, instead of holding up the first window.
        pango_cairo_font_map_get_default();
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return started;
}
