// The main of every test program: the tests run with HOME and the XDG folders in a throwaway
// folder, so what the toolkit keeps for the user (the file chooser's settings, the recently used
// files, caches) never reaches the runner's own. Set before anything can ask GLib, which reads
// them once.
#include "support/TempDir.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    const TTempDir home;
    if (home.Path().empty()) {
        std::fprintf(stderr, "no temporary folder for HOME\n");
        return 1;
    }
    ::setenv("HOME", home.Path().c_str(), 1);
    const struct {
        const char* variable;
        const char* folder;
    } xdg[] = {
        {"XDG_CONFIG_HOME", "/.config"},     {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_STATE_HOME", "/.local/state"}, {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/runtime"},
    };
    for (const auto& x : xdg)
        ::setenv(x.variable, (home.Path() + x.folder).c_str(), 1);
    // Made now: a runtime folder has to exist and be private.
    ::mkdir((home / "runtime").c_str(), 0700);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
