#include "platform/widgets/Toolkit.hpp"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

void TakeToolkitOptions(int& argc, char**& argv) {
    gtk_parse_args(&argc, &argv);
}

bool StartToolkit(int& argc, char**& argv) {
    static const bool started = [&argc, &argv] {
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return started;
}
