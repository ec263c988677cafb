// Helpers for in-process tests against real widgets. Need an X display (./test gives them Xvfb).
#pragma once

#include "platform/Image.hpp"
#include "platform/widgets/CairoImage.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace uitest {

// Initialises the toolkit once per process; false when there is no display.
inline bool Toolkit() {
    static const bool ok = [] {
        int argc = 0;
        char** argv = nullptr;
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return ok;
}

#define UITEST_NEED_DISPLAY()                                                                      \
    do {                                                                                           \
        if (!uitest::Toolkit())                                                                    \
            GTEST_SKIP() << "no X display";                                                        \
    } while (0)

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

// What the screen shows of a widget that has its own X window.
inline TImage ScreenPixels(Gtk::Widget& widget) {
    const Gtk::Allocation a = widget.get_allocation();
    Glib::RefPtr<Gdk::Pixbuf> shot = Gdk::Pixbuf::create(
        Glib::RefPtr<Gdk::Drawable>(widget.get_window()), 0, 0, a.get_width(), a.get_height());
    return PixbufToImage(shot);
}

// A control on a form's client area by its widget name, or null.
inline Gtk::Widget* FindChild(Gtk::Container& parent, const std::string& name) {
    for (Gtk::Widget* child : parent.get_children()) {
        if (child->get_name() == name) {
            return child;
        }
    }
    return nullptr;
}

inline void SendButtonRelease(Gtk::Widget& widget, guint button, double x, double y) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
    event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = button;
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
}

// A key press delivered to a toplevel window, as the X server would: the window hands it on to
// the control that has the focus.
inline void SendKey(Gtk::Window& window, guint keyval, guint state = 0) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Runs the current directory at path for the life of the object, so relative paths such as
// chars/ resolve there.
class TWorkingDir {
  public:
    explicit TWorkingDir(const std::string& path) : previous_(get_current_dir_name(), free) {
        EXPECT_EQ(chdir(path.c_str()), 0) << path;
    }
    ~TWorkingDir() { EXPECT_EQ(chdir(previous_.get()), 0); }
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

  private:
    std::unique_ptr<char, decltype(&free)> previous_;
};

} // namespace uitest
