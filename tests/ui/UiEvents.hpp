// Feeding events to real widgets and waiting for the toolkit, for UI tests and benchmarks.
#pragma once

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace uitest {

// Runs the toolkit until the X server has answered everything asked of it so far and every
// event and repaint that followed has been handled.
inline void Drain() {
    for (int round = 0; round < 5; ++round) {
        gdk_display_sync(gdk_display_get_default());
        while (gtk_events_pending()) {
            gtk_main_iteration_do(false);
        }
        gdk_window_process_all_updates();
        g_usleep(2000);
    }
}

inline void ShowAndWait(Gtk::Window& window) {
    window.show();
    for (int i = 0; i < 500 && !window.get_mapped(); ++i) {
        Drain();
    }
    Drain();
}

// Hands an event for widget's X window to the toolkit as if the X server had sent it.
inline void Deliver(Gtk::Widget& widget, GdkEvent* event) {
    // A button takes its pointer events through an input-only window of its own.
    GdkWindow* target = widget.get_window()->gobj();
    if (GTK_IS_BUTTON(widget.gobj()) && event->type != GDK_KEY_PRESS &&
        gtk_button_get_event_window(GTK_BUTTON(widget.gobj())))
        target = gtk_button_get_event_window(GTK_BUTTON(widget.gobj()));
    event->any.window = GDK_WINDOW(g_object_ref(target));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

inline void SendButtonRelease(Gtk::Widget& widget, guint button, double x, double y) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = button;
    Deliver(widget, event);
}

// A key press for a toplevel window, which hands it on to the control that has the focus.
inline void SendKey(Gtk::Window& window, guint keyval, guint state = 0) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    // Key bindings such as BackSpace are looked up by the hardware key code.
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    Deliver(window, event);
}

// The window gaining the keyboard focus, as the X server reports it. Tests deliver it themselves
// rather than ask the server, since parallel tests on one display take the focus from each other.
inline void SendFocusIn(Gtk::Window& window) {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.in = TRUE;
    Deliver(window, event);
}

// The window manager's close button.
inline void SendDelete(Gtk::Window& window) {
    Deliver(window, gdk_event_new(GDK_DELETE));
}

} // namespace uitest
