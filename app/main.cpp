// Marlix: composes an OpenArena player name with colour codes and writes it into the game's config.
#include "app/Startup.hpp"
#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "widgets/Toolkit.hpp"

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "Usage: marlix [--help | --version]\n"
    "Compose a coloured OpenArena player name and save it into the game's q3config.cfg.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Without an option Marlix opens its window; it also takes GTK+'s options, such as\n"
    "--display.\n"
    "\n"
    "A first start looks for the game's config file in these homes, in this order, and\n"
    "takes the one the game wrote last (~/.openarena/baseoa/q3config.cfg when none is\n"
    "found); later starts keep the file chosen:\n"
    "  ~/.openarena                                    Debian, Ubuntu, Fedora packages\n"
    "  $XDG_DATA_HOME/OpenArena (~/.local/share/...)   OpenArena's own engine\n"
    "  ~/.var/app/ws.openarena.OpenArena/.openarena    Flatpak\n"
    "  ~/.var/app/io.github.ec_.Quake3e.OpenArena/data/homepath, .../.openarena\n"
    "  ~/.var/app/org.ioquake3.ioquake3/data/openarena, .../data/q3a\n"
    "  ~/.q3a                                          ioquake3 or Quake3e\n"
    "Config lists the homes found; any other q3config.cfg can be chosen there.\n"
    "See marlix(1).\n";

// Handles the program's own options, which all end it: returns the exit status, or -1 to go on
// with no arguments left.
int HandleOptions(int argc, char** argv) {
    if (argc < 2)
        return -1;
    const bool help = std::strcmp(argv[1], "--help") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && version) {
        std::puts("marlix " MARLIX_VERSION);
        return 0;
    }
    const char* unknown = help || version ? argv[2] : argv[1];
    std::fprintf(stderr, "marlix: unknown %s: %s\n", unknown[0] == '-' ? "option" : "argument",
                 unknown);
    std::fputs(kUsage, stderr);
    return 2;
}

// The test suite's seam, left out of the usage: --proc-root=<folder> has the running-game check
// read that folder as the process table, so that the end-to-end tests can give it an empty one
// and no game on the machine asks them a question. Taken out of argv.
TProcScope TakeProcScope(int& argc, char** argv) {
    static const char kOption[] = "--proc-root=";
    TProcScope scope;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0)
            scope.root = argv[i] + sizeof kOption - 1;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return scope;
}

} // namespace

int main(int argc, char** argv) {
    const TProcScope scope = TakeProcScope(argc, argv);
    TakeToolkitOptions(argc, argv);
    if (const int status = HandleOptions(argc, argv); status >= 0)
        return status;
    TGlyphReading glyphs;
    TModel model;
    TSettings settings(model);
    settings.InitPaths();
    if (!StartToolkit(argc, argv)) {
        std::fputs("marlix: cannot open the X display; start Marlix from a desktop session.\n",
                   stderr);
        return 1;
    }
    return RunApplication(model, settings, scope, glyphs);
}
