// Ending the run when the desktop asks for it, as the main window's Quit does: on SIGTERM, SIGHUP
// and SIGINT (logout, a closed terminal, Ctrl+C, kill) and when the X display goes away. Each way
// first stops the work under way: a batch save stops before its next file, a question open gets
// the answer that changes nothing, and what a batch cut short saved and did not goes to standard
// error.
#pragma once

#include "model/Model.hpp"

#include <functional>
#include <glib.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>
#include <vector>

class TEnding {
  public:
    // finish is the end of the run: it writes the settings. Made once the windows exist; from
    // then on until it goes, the three signals and the loss of the display end the run, and the
    // model is told so (Ending), which stops its batch.
    TEnding(Gtk::Window& main, TModel& model, std::function<void()> finish);
    ~TEnding();
    TEnding(const TEnding&) = delete;
    TEnding& operator=(const TEnding&) = delete;

    // What a signal does: the model's work stops (a batch before its next file); every window
    // but the main one is closed, as its Cancel or close control would close it (a question gets
    // the answer that changes nothing), so each nested loop returns and its caller goes on; then
    // the main one, which ends the main loop. Boxes that would follow go to standard error, since
    // no one may be there to answer them.
    void Request();

    // Whether the run is to end; the main loop is then not to be entered.
    bool Requested() const { return requested_; }

    // Stops the model's work, tells on standard error what a batch it cut short did, and runs
    // finish, once: later calls do nothing. Quit ends the run here.
    void Finish();

    // The display is gone, so nothing can be shown or closed any more: Finish runs at once, its
    // boxes going to standard error, and the process ends with status 1, in the middle of any
    // batch (before its next file) or question (unanswered, so nothing was changed for it).
    [[noreturn]] void DisplayLost();

  private:
    bool CloseWindows();

    Gtk::Window& main_;
    TModel& model_;
    std::function<void()> finish_;
    bool requested_ = false;
    bool finished_ = false;
    std::vector<guint> signalSources_;
    sigc::connection closing_;
};
