// The window a long batch save shows while it runs: how far it has come, the mod being saved, and
// Cancel, which stops the batch after the file being saved. It appears only once the batch has
// taken a while, from the click on, the reading of every mod's start-up before the first file
// included; every window answers between two files, and between two slices of that reading.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"

#include <cstddef>
#include <glib.h>
#include <gtkmm/progressbar.h>
#include <string>

class TBatchProgress : public TForm {
  public:
    TBatchProgress();

    TLabel lblMod;
    Gtk::ProgressBar pbSaving;
    TBitBtn btnCancel;

    // A batch begins; the window shows once it has run for showAfterMs.
    void Begin(int showAfterMs);
    // Before each start-up the batch reads (a TSaveQuestions::Reading): once a slice of
    // SliceMicroseconds has passed, brings the window up to date and lets the windows answer.
    // False after Cancel, or when the window was closed.
    bool Reading(std::size_t done, std::size_t total);
    // How long the reading goes on between two chances for the windows to answer.
    gint64 SliceMicroseconds = 8000;
    // Before each mod of the batch (a TBatchStep): brings the window up to date, lets the windows
    // answer and says whether to go on. False after Cancel, or when the window was closed.
    bool Step(std::size_t done, std::size_t total, const std::string& mod);
    // The batch has ended: the window goes.
    void End();

    // Files saved so far, and start-ups read, of the batch under way.
    std::size_t Done() const { return done_; }
    std::size_t Read() const { return read_; }
    bool Cancelled() const { return cancelled_; }

    void btnCancelClick();

  protected:
    bool on_expose_event(GdkEventExpose* event) override;

  private:
    void ShowProgress(const std::string& what, std::size_t done, std::size_t total,
                      const std::string& unit);
    // Lets the windows answer: true when the batch goes on.
    bool LetWindowsAnswer();
    void HoldRepaints(bool hold);

    gint64 showAt_ = 0;
    gint64 sliceEnd_ = 0;
    gint64 repaintAt_ = 0; // the next repaint, once shown
    bool held_ = false;    // repaints are held
    bool painted_ = false; // since the window was last shown
    bool grabbed_ = false;
    bool shown_ = false;
    bool cancelled_ = false;
    std::size_t done_ = 0;
    std::size_t read_ = 0;
};
