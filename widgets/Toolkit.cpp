#include "widgets/Toolkit.hpp"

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
        // first text measured waits for it. The icon theme, which the first button picture would
        // load (asking it for any icon reads it whole), is read meanwhile, so the two overlap
        // instead of holding up the first window: the first widget made already measures text.
        pango_cairo_font_map_get_default();
        gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "document-save");
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return started;
}
