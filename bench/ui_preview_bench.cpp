// Key press to preview: a key typed into the main window's edit box until the preview panel
// shows the new name and the X server has drawn it. Needs an X display and the glyphs in chars/
// (run from the repository root), e.g. xvfb-run -a build/bench/ui_preview_bench
#include "app/Startup.hpp"
#include "app/uCommon.hpp"
#include "names/Glyphs.hpp"

#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

namespace {

void SendKey(TfrmMain& window, guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    // Key bindings such as BackSpace are looked up by the hardware key code.
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void Drain() {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) {
        gtk_main_iteration_do(false);
    }
}

void KeyPressToPreview(benchmark::State& state) {
    // The library runs this function more than once; the toolkit and glyphs are set up once.
    static const bool display = [] {
        int argc = 0;
        char** argv = nullptr;
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    static const bool glyphs = display && LoadCharImages();
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    if (!glyphs) {
        state.SkipWithError("run from the repository root: chars/ did not load");
        return;
    }
    TWindows windows;
    TfrmMain& main = windows.main;
    main.show();
    while (!main.get_mapped()) {
        Drain();
    }
    main.edName.SetText("^1Red^7Whit");
    main.edName.grab_focus(); // selects all, so the caret goes to the end afterwards
    main.edName.SetCaret(PlayerName.size());
    Drain();
    // A key in, then Backspace: each changes the name, so each redraws the preview.
    bool typing = true;
    for (auto _ : state) {
        SendKey(main, typing ? GDK_e : GDK_BackSpace);
        gdk_window_process_all_updates();
        gdk_display_sync(gdk_display_get_default());
        typing = !typing;
    }
    if (PlayerName != "^1Red^7White" && PlayerName != "^1Red^7Whit") {
        state.SkipWithError("the keys did not reach the edit box");
    }
}
BENCHMARK(KeyPressToPreview)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
