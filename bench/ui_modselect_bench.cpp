// Opening Mod Select with 200 mods, each config file a copy of the game's own (8 kB): from the
// showing, which reads every config for the name beside its mod, until the X server has drawn the
// list. Needs an X display and the glyphs in chars/ (run from the repository root), e.g.
// xvfb-run -a build/bench/ui_modselect_bench
#include "common/uCommon.hpp"
#include "model/Model.hpp"
#include "names/Glyphs.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiEvents.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/Toolkit.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kMods = 200;

void OpenModSelect(benchmark::State& state) {
    int argc = 0;
    char** argv = nullptr;
    static const bool display = StartToolkit(argc, argv);
    static const bool glyphs = display && LoadCharImages();
    if (!display || !glyphs) {
        state.SkipWithError(display ? "run from the repository root: chars/ did not load"
                                    : "no X display");
        return;
    }
    const std::string config =
        TTempDir::Read("tests/fixtures/q3config.cfg") + "seta name \"^1Red^7Rocket\"\n";
    TTempDir game;
    TModel model;
    TStringList mods;
    for (int i = 0; i < kMods; ++i) {
        const std::string mod = "mod" + std::to_string(i);
        game.Write(".openarena/" + mod + "/q3config.cfg", config);
        mods.push_back(mod);
    }
    model.SetModList(mods);
    model.SetOAConfigFile(game / ".openarena/mod0/q3config.cfg");
    model.SetPlayerName("^1Red^7Rocket");
    TGameWatch watch;
    TfrmModSelect modSelect(model, watch);
    for (auto _ : state) {
        uitest::ShowAndWait(modSelect);
        gdk_window_process_all_updates();
        gdk_display_sync(gdk_display_get_default());
        state.PauseTiming();
        modSelect.hide();
        uitest::Drain();
        state.ResumeTiming();
    }
    if (modSelect.clbMods.Mark(kMods - 1) != "already set")
        state.SkipWithError("the names were not read");
}
BENCHMARK(OpenModSelect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
