// Start-up time: from starting build/marlix to its main window being on screen and painted,
// against two floors started in the same rounds: bench/reference_window, a plain gtkmm-2.4 program
// with the main window's widgets, fonts, pictures, tooltips and icon but no glyphs (the goal is
// held against this one), and bench/bare_window, a window that paints no text at all. Run it from
// the repository root (Marlix and the reference read chars/ there) with an X display that has no
// window manager, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ui_startup_bench
//
// Marlix starts on a home as the game leaves it: the game's own q3config.cfg (the genuine 8 kB
// file in tests/fixtures/), and settings that name it, so no box stands before the window.
// - GenuineConfig: that home, against both floors.
// - Mods1000: the same home with 1,000 mod folders, each holding a config file, against both.
// - ModsAgainstNone/N: Marlix on that home with N mod folders against Marlix on the home without
//   any (ratio_to_no_mods): the mod scan and its sort must not hold the first paint.
// Each case runs with every core (Arg 0) and with every program bound to core 0 (Arg 1, through
// taskset -c 0), where threads that overlap start-up elsewhere land on its critical path.
//
// All programs centre a window of the main window's width, as tall as its controls and whatever
// status area each has below them; a window counts as shown and exposed once the screen shows the
// preview panel's grey (72, 72, 72) down most of the panel's height, in a column through where the
// panel lies in a window of any of those heights, which the bare window paints the same colour.
// Each round starts every program once, beginning one further along the list
// than the round before, so that no program always follows the same one (the file cache, the X
// server's state); load on the machine hits them alike. The times are medians; each ratio is the
// median of the rounds' ratios of Marlix's time to the other program's in the same round.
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
#include <map>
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

constexpr int kRounds = 31;

std::string ExeDir() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// Where on the screen the probe looks: a column through the preview panel from its top in the
// shortest window to its bottom in the tallest. The windows are as wide as the main window, but
// the status area below the controls makes each as tall as its own (the designed 342 pixels and
// up to kMostBelow more), and each is centred.
struct TProbe {
    int x, top, height;
};
constexpr int kMostBelow = 300;
constexpr int kPreviewTop = 96, kPreviewHeight = 40;

TProbe ProbeOf(GdkScreen* screen) {
    const int top = (gdk_screen_get_height(screen) - 342 - kMostBelow) / 2 + kPreviewTop;
    const int bottom = (gdk_screen_get_height(screen) - 342) / 2 + kPreviewTop + kPreviewHeight;
    return {(gdk_screen_get_width(screen) - 440) / 2 + 20, top, bottom - top};
}

// Whether the column shows the preview's grey over most of the panel's height.
bool PreviewGreyShown(const TProbe& probe) {
    GdkPixbuf* column = gdk_pixbuf_get_from_drawable(nullptr, gdk_get_default_root_window(),
                                                     nullptr, probe.x, probe.top, 0, 0, 1,
                                                     probe.height);
    if (!column) {
        return false;
    }
    const guchar* pixels = gdk_pixbuf_get_pixels(column);
    const int stride = gdk_pixbuf_get_rowstride(column);
    int run = 0, longest = 0;
    for (int y = 0; y < probe.height; ++y) {
        const guchar* p = pixels + y * stride;
        run = p[0] == 72 && p[1] == 72 && p[2] == 72 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    g_object_unref(column);
    return longest >= kPreviewHeight - 8; // inside its black outline
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A HOME laid out as the game leaves it, with the genuine config in baseoa/ and mods more mod
// folders beside it, each with a config file; its settings name the config, so no warning stands
// before the window. Made once per mod count for the whole run.
std::map<int, std::string>& Homes() {
    static std::map<int, std::string> homes;
    return homes;
}

const std::string& Home(int mods) {
    std::string& home = Homes()[mods];
    if (!home.empty())
        return home;
    char tmpl[] = "/tmp/marlix-bench-XXXXXX";
    home = mkdtemp(tmpl);
    const std::string game = home + "/.openarena/";
    std::filesystem::create_directories(game + "baseoa");
    std::filesystem::copy_file("tests/fixtures/q3config.cfg", game + "baseoa/q3config.cfg");
    for (int i = 0; i < mods; ++i) {
        const std::string mod = game + "mod" + std::to_string(i);
        mkdir(mod.c_str(), 0755);
        std::ofstream(mod + "/q3config.cfg") << "seta name \"mod" << i << "\"\n";
    }
    mkdir((home + "/.marlix").c_str(), 0755);
    std::ofstream(home + "/.marlix/marlix.ini")
        << "[General]\nName=x\nOAConfigFile=" << game << "baseoa/q3config.cfg\n[Favorites]\nCount=0\n";
    return home;
}

void RemoveHomes() {
    for (const auto& [mods, home] : Homes()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
}

bool Display() {
    int argc = 0;
    char** argv = nullptr;
    return StartToolkit(argc, argv);
}

// The description of the font Marlix gives a 16-pixel cell height, for the reference to use
// as it stands.
std::string MarlixFont() {
    Gtk::Label label("x");
    SetFontHeight(label, 16);
    return label.get_modifier_style()->get_font().to_string();
}

// Seconds from spawning args[0] until the probe shows the preview; negative on failure.
double TimeToShown(std::vector<std::string> args, const std::string& home, const TProbe& probe) {
    for (int i = 0; i < 2000 && PreviewGreyShown(probe); ++i) {
        g_usleep(1000); // the previous window is still going away
    }
    setenv("HOME", home.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    double seconds = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (PreviewGreyShown(probe)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        g_usleep(200);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return seconds;
}

struct TProgram {
    std::string counter; // its median time is reported as <counter>_ms
    std::vector<std::string> args;
    int mods; // the home it starts on
};

// Runs the programs in rotating rounds; programs[0] is the one measured, each ratio its time over
// another's in the same round, reported as ratio_to_<counter> ("ratio" for the reference).
void RunRounds(benchmark::State& state, std::vector<TProgram> programs) {
    if (!Display()) {
        state.SkipWithError("no X display");
        return;
    }
    if (access("chars/0.png", R_OK) != 0) {
        state.SkipWithError("run from the repository root: chars/ is missing");
        return;
    }
    const bool oneCore = state.range(0) != 0;
    if (oneCore)
        for (TProgram& p : programs)
            p.args.insert(p.args.begin(), {"taskset", "-c", "0"});
    GdkScreen* screen = gdk_screen_get_default();
    const TProbe probe = ProbeOf(screen);
    const std::size_t n = programs.size();
    std::vector<std::vector<double>> times(n), ratios(n);
    std::size_t round = 0;
    for (auto _ : state) {
        std::vector<double> t(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (round + k) % n;
            t[i] = TimeToShown(programs[i].args, Home(programs[i].mods), probe);
            if (t[i] <= 0) {
                state.SkipWithError(("the window of " + programs[i].counter +
                                     " did not show within 20 s").c_str());
                return;
            }
        }
        ++round;
        for (std::size_t i = 0; i < n; ++i) {
            times[i].push_back(t[i]);
            ratios[i].push_back(t[0] / t[i]);
        }
        state.SetIterationTime(t[0]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        state.counters[programs[i].counter + "_ms"] = 1000 * Median(times[i]);
        if (i > 0)
            state.counters[programs[i].counter == "reference" ? "ratio"
                                                              : "ratio_to_" + programs[i].counter] =
                Median(ratios[i]);
    }
    state.SetLabel(oneCore ? "one core" : "every core");
}

std::vector<TProgram> WithFloors(TProgram marlix) {
    const std::string dir = ExeDir();
    static const std::string font = Display() ? MarlixFont() : "";
    return {std::move(marlix),
            {"reference", {dir + "/reference_window", font}, 0},
            {"bare", {dir + "/bare_window"}, 0}};
}

void GenuineConfig(benchmark::State& state) {
    RunRounds(state, WithFloors({"marlix", {ExeDir() + "/../marlix"}, 0}));
}
BENCHMARK(GenuineConfig)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

void Mods1000(benchmark::State& state) {
    RunRounds(state, WithFloors({"marlix", {ExeDir() + "/../marlix"}, 1000}));
}
BENCHMARK(Mods1000)->Arg(0)->Arg(1)->UseManualTime()->Iterations(kRounds)->Unit(
    benchmark::kMillisecond);

// range(1): the mod folders.
void ModsAgainstNone(benchmark::State& state) {
    const std::string marlix = ExeDir() + "/../marlix";
    RunRounds(state, {{"marlix", {marlix}, static_cast<int>(state.range(1))},
                      {"no_mods", {marlix}, 0}});
}
BENCHMARK(ModsAgainstNone)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 10000})
    ->Args({1, 100000})
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveHomes();
    return 0;
}
