// Marlix: composes an OpenArena player name with colour codes and writes it into the game's config.
#include "app/Settings.hpp"
#include "app/Startup.hpp"

#include <cstdio>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

int main(int argc, char** argv) {
    InitModules();
    InitPaths();
    // Gtk::Main alone would end the process without a word when there is no display.
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("marlix: cannot open the X display; start Marlix from a desktop session.\n",
                   stderr);
        return 1;
    }
    Gtk::Main toolkit(argc, argv);
    return RunApplication();
}
