// Start-up time: from starting build/marlix to its main window being on screen and painted,
// against two floors started in the same run: bench/reference_window, a plain gtkmm-2.4 program
// with the main window's widgets, fonts, pictures, tooltips and icon but no glyphs (the goal is
// held against this one), and bench/bare_window, a window that paints no text at all. Run it from
// the repository root (Marlix and the reference read chars/ there) with an X display that has no
// window manager, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ui_startup_bench
//
// All three centre a window of the main window's size; a window counts as shown and exposed once
// the screen shows the preview panel's grey (72, 72, 72) at a point the bare window paints the
// same colour. The three are started in turn, so load on the machine hits them alike; the
// counters are medians, each ratio the median of each turn's Marlix time over that turn's floor.
#include "widgets/Form.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/label.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ExeDir() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

bool PreviewGreyShown(int x, int y) {
    GdkPixbuf* pixel = gdk_pixbuf_get_from_drawable(nullptr, gdk_get_default_root_window(), nullptr,
                                                    x, y, 0, 0, 1, 1);
    if (!pixel) {
        return false;
    }
    const guchar* p = gdk_pixbuf_get_pixels(pixel);
    const bool grey = p[0] == 72 && p[1] == 72 && p[2] == 72;
    g_object_unref(pixel);
    return grey;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A HOME laid out as the game leaves it, whose settings name the existing config, so no warning
// stands before the window and the mod scan finds the one folder.
std::string MakeHome() {
    char tmpl[] = "/tmp/marlix-bench-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    const std::string cfg = home + "/.openarena/baseoa/q3config.cfg";
    std::filesystem::create_directories(home + "/.openarena/baseoa");
    std::ofstream(cfg) << "seta name \"x\"\n";
    mkdir((home + "/.marlix").c_str(), 0755);
    std::ofstream(home + "/.marlix/marlix.ini")
        << "[General]\nName=x\nOAConfigFile=" << cfg << "\n[Favorites]\nCount=0\n";
    return home;
}

// The description of the font Marlix gives a 16-pixel cell height, for the reference to use
// as it stands.
std::string MarlixFont() {
    Gtk::Label label("x");
    SetFontHeight(label, 16);
    return label.get_modifier_style()->get_font().to_string();
}

// Seconds from spawning args[0] until the probe point turns grey; negative on failure.
double TimeToShown(std::vector<std::string> args, const std::string& home, int x, int y) {
    for (int i = 0; i < 2000 && PreviewGreyShown(x, y); ++i) {
        g_usleep(1000); // the previous window is still going away
    }
    setenv("HOME", home.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    double seconds = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (PreviewGreyShown(x, y)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        g_usleep(200);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return seconds;
}

void StartupAgainstFloors(benchmark::State& state) {
    int argc = 0;
    char** argv = nullptr;
    if (!StartToolkit(argc, argv)) {
        state.SkipWithError("no X display");
        return;
    }
    if (access("chars/0.png", R_OK) != 0) {
        state.SkipWithError("run from the repository root: chars/ is missing");
        return;
    }
    GdkScreen* screen = gdk_screen_get_default();
    const int x = (gdk_screen_get_width(screen) - 440) / 2 + 20;
    const int y = (gdk_screen_get_height(screen) - 342) / 2 + 100;
    const std::string dir = ExeDir();
    const std::string home = MakeHome();
    const std::string font = MarlixFont();
    std::vector<double> bare, reference, marlix, toBare, toReference;
    for (auto _ : state) {
        const double b = TimeToShown({dir + "/bare_window"}, home, x, y);
        const double r = TimeToShown({dir + "/reference_window", font}, home, x, y);
        const double m = TimeToShown({dir + "/../marlix"}, home, x, y);
        if (b <= 0 || r <= 0 || m <= 0) {
            state.SkipWithError("a window did not show within 20 s");
            break;
        }
        bare.push_back(b);
        reference.push_back(r);
        marlix.push_back(m);
        toBare.push_back(m / b);
        toReference.push_back(m / r);
        state.SetIterationTime(m);
    }
    state.counters["bare_ms"] = 1000 * Median(bare);
    state.counters["reference_ms"] = 1000 * Median(reference);
    state.counters["marlix_ms"] = 1000 * Median(marlix);
    state.counters["ratio_to_bare"] = Median(toBare);
    state.counters["ratio"] = Median(toReference);
    std::filesystem::remove_all(home);
}
BENCHMARK(StartupAgainstFloors)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
