// Marlix: composes an OpenArena player name with colour codes and writes it into the game's config.
#include "app/Settings.hpp"
#include "app/Startup.hpp"
#include "platform/widgets/Toolkit.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    InitModules();
    InitPaths();
    if (!StartToolkit(argc, argv)) {
        std::fputs("marlix: cannot open the X display; start Marlix from a desktop session.\n",
                   stderr);
        return 1;
    }
    return RunApplication();
}
