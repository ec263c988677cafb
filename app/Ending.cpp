#include "app/Ending.hpp"

#include "common/MessageBoxes.hpp"
#include "ui/Reports.hpp"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <glibmm/main.h>
#include <unistd.h>

namespace {

gboolean OnSignal(gpointer ending) {
    static_cast<TEnding*>(ending)->Request();
    return G_SOURCE_CONTINUE;
}

// Xlib calls this first when the connection breaks; the exit handler below, which can reach the
// run's state, follows when it returns. (GDK's own handler would end the process right here.)
int OnDisplayIoError(Display*) {
    return 0;
}

void OnDisplayLost(Display*, void* ending) {
    static_cast<TEnding*>(ending)->DisplayLost();
}

} // namespace

TEnding::TEnding(Gtk::Window& main, TModel& model, std::function<void()> finish)
    : main_(main), model_(model), finish_(std::move(finish)) {
    for (int signum : {SIGTERM, SIGHUP, SIGINT})
        signalSources_.push_back(g_unix_signal_add(signum, &OnSignal, this));
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XSetIOErrorHandler(&OnDisplayIoError);
    XSetIOErrorExitHandler(display, &OnDisplayLost, this);
}

TEnding::~TEnding() {
    closing_.disconnect();
    for (guint source : signalSources_)
        g_source_remove(source);
    // The run's state goes with this object; a display lost later ends the process as GDK would.
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(gdk_display_get_default()), nullptr,
                           nullptr);
}

void TEnding::Request() {
    if (requested_)
        return;
    requested_ = true;
    model_.SetEnding();
    SetMessagePresenter(nullptr);
    CloseWindows();
    closing_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &TEnding::CloseWindows), 20);
}

void TEnding::Finish() {
    if (finished_)
        return;
    finished_ = true;
    model_.SetEnding();
    if (!model_.UntoldBatch().Empty())
        ReportUntoldBatch(model_.UntoldBatch());
    finish_();
}

void TEnding::DisplayLost() {
    std::fputs("marlix: the connection to the X display was lost; saving the settings and "
               "ending.\n",
               stderr);
    SetMessagePresenter(nullptr);
    Finish();
    // Destructors and exit handlers would talk to the display that is gone.
    std::fflush(nullptr);
    ::_exit(1);
}

// Keeps running while this exists: the caller of a closed window may still open another.
bool TEnding::CloseWindows() {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (w != &main_ && w->get_visible())
            w->hide();
    if (main_.get_visible())
        main_.hide();
    return true;
}
