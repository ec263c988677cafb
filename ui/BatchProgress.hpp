// The window a long batch save shows while it runs: how far it has come, the mod being saved, and
// Cancel, which stops the batch after the file being saved. It appears only once the batch has
// taken a while; every window answers between two files from the first one on.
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
    // Before each mod of the batch (a TBatchStep): brings the window up to date, lets the windows
    // answer and says whether to go on. False after Cancel, or when the window was closed.
    bool Step(std::size_t done, std::size_t total, const std::string& mod);
    // The batch has ended: the window goes.
    void End();

    std::size_t Done() const { return done_; }
    bool Cancelled() const { return cancelled_; }

    void btnCancelClick();

  private:
    void ShowProgress(std::size_t done, std::size_t total, const std::string& mod);

    gint64 showAt_ = 0;
    bool grabbed_ = false;
    bool shown_ = false;
    bool cancelled_ = false;
    std::size_t done_ = 0;
};
