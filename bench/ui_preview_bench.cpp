// Key press to preview: a key typed into the main window's edit box until the preview panel
// shows the new name and the X server has drawn it. Needs an X display and the glyphs in chars/
// (run from the repository root), e.g. xvfb-run -a build/bench/ui_preview_bench
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "names/Glyphs.hpp"
#include "tests/ui/UiEvents.hpp"
#include "widgets/Toolkit.hpp"

#include <benchmark/benchmark.h>

namespace {

void KeyPressToPreview(benchmark::State& state) {
    // The library runs this function more than once; the glyphs load once.
    int argc = 0;
    char** argv = nullptr;
    static const bool display = StartToolkit(argc, argv);
    static TGlyphSet loaded;
    static const bool glyphs = display && LoadCharImages(loaded);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    if (!glyphs) {
        state.SkipWithError("run from the repository root: chars/ did not load");
        return;
    }
    TModel model;
    model.SetGlyphs(loaded);
    TWindows windows(model, TProcScope());
    TfrmMain& main = windows.main;
    uitest::ShowAndWait(main);
    main.edName.SetText("^1Red^7Whit");
    main.edName.grab_focus(); // selects all, so the caret goes to the end afterwards
    main.edName.SetCaret(model.PlayerName().size());
    uitest::Drain();
    // A key in, then Backspace: each changes the name, so each redraws the preview.
    bool typing = true;
    for (auto _ : state) {
        uitest::SendKey(main, typing ? GDK_e : GDK_BackSpace);
        gdk_window_process_all_updates();
        gdk_display_sync(gdk_display_get_default());
        typing = !typing;
    }
    if (model.PlayerName() != "^1Red^7White" && model.PlayerName() != "^1Red^7Whit") {
        state.SkipWithError("the keys did not reach the edit box");
    }
}
BENCHMARK(KeyPressToPreview)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
