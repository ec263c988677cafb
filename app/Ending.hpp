// Ending the run when the desktop asks for it, as the main window's Quit does: on SIGTERM, SIGHUP
// and SIGINT (logout, a closed terminal, Ctrl+C, kill) and when the X display goes away.
#pragma once

#include <functional>
#include <glib.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>
#include <vector>

class TEnding {
  public:
    // finish is the end of the run: it writes the settings. Made once the windows exist; from
    // then on until it goes, the three signals and the loss of the display end the run.
    TEnding(Gtk::Window& main, std::function<void()> finish);
    ~TEnding();
    TEnding(const TEnding&) = delete;
    TEnding& operator=(const TEnding&) = delete;

    // What a signal does: every window but the main one is closed, as its Cancel or close
    // control would close it (a question gets the answer that changes nothing), so each nested
    // loop returns and its caller goes on; then the main one, which ends the main loop. Boxes
    // that would follow go to standard error, since no one may be there to answer them.
    void Request();

    // Whether the run is to end; the main loop is then not to be entered.
    bool Requested() const { return requested_; }

    // Runs finish, once: later calls do nothing.
    void Finish();

    // The display is gone, so nothing can be shown or closed any more: finish runs at once, its
    // boxes going to standard error, and the process ends with status 1.
    [[noreturn]] void DisplayLost();

  private:
    bool CloseWindows();

    Gtk::Window& main_;
    std::function<void()> finish_;
    bool requested_ = false;
    bool finished_ = false;
    std::vector<guint> signalSources_;
    sigc::connection closing_;
};
