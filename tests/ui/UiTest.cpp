#include "ui/UiTest.hpp"

#include <gtk/gtk.h>

namespace uitest {

bool OpenDisplayPatiently() {
    int argc = 0;
    char** argv = nullptr;
    // After a failed attempt the toolkit is set up but has no display; it only opens one again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (gtk_init_check(&argc, &argv))
            return true;
        g_usleep(100 * 1000);
    }
    return false;
}

} // namespace uitest
