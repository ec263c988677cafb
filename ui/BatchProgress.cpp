#include "ui/BatchProgress.hpp"

#include "platform/ByteText.hpp"

#include <gtkmm/main.h>

namespace {

// Events handled between two files at most: enough for a repaint and a click, while a source
// that is always ready (a list working out its rows) cannot hold the batch up.
constexpr int kTurnsBetweenFiles = 50;
// How often the window repaints at most while the batch goes on: it follows every file, but a
// repaint for each of them would cost the batch as much as writing it.
constexpr gint64 kRepaintMicroseconds = 40000;

} // namespace

TBatchProgress::TBatchProgress()
    : TForm("frmBatchProgress", "Saving", 360, 104, TBorder::Fixed), lblMod(""),
      btnCancel("_Cancel") {
    SetNames(lblMod, "lblMod", "Mod being saved");
    lblMod.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
    Place(lblMod, 8, 8, 344, 20);
    SetNames(pbSaving, "pbSaving", "Progress");
    Place(pbSaving, 8, 32, 344, 24);
    PlaceButton(*this, btnCancel, "btnCancel", 16, 232, 64, 120, 32,
                sigc::mem_fun(*this, &TBatchProgress::btnCancelClick));
    SetCancelButton(btnCancel);
}

void TBatchProgress::Begin(int showAfterMs) {
    const gint64 now = g_get_monotonic_time();
    showAt_ = now + gint64{showAfterMs} * 1000;
    sliceEnd_ = now + SliceMicroseconds;
    shown_ = false;
    cancelled_ = false;
    done_ = 0;
    read_ = 0;
    // The windows repaint from the first file on, while clicks and keys reach only this window:
    // nothing can start another save meanwhile.
    if (!grabbed_)
        add_modal_grab();
    grabbed_ = true;
}

bool TBatchProgress::Reading(std::size_t done, std::size_t total) {
    read_ = done;
    const gint64 now = g_get_monotonic_time();
    if (now < sliceEnd_)
        return !cancelled_;
    if (shown_ || now >= showAt_)
        ShowProgress("Reading the start-up files of the mods", done, total, " mods read");
    const bool goOn = LetWindowsAnswer();
    sliceEnd_ = g_get_monotonic_time() + SliceMicroseconds;
    return goOn;
}

bool TBatchProgress::Step(std::size_t done, std::size_t total, const std::string& mod) {
    done_ = done;
    if (shown_ || g_get_monotonic_time() >= showAt_)
        ShowProgress("Saving into " + BytesToDisplay(mod), done, total, " mods saved");
    return LetWindowsAnswer();
}

bool TBatchProgress::LetWindowsAnswer() {
    // Closed by the window manager or at the end of the run: as Cancel.
    if (shown_ && !get_visible())
        cancelled_ = true;
    if (cancelled_)
        return false;
    // Between two repaints the window holds its updates; clicks and keys still come.
    const gint64 now = g_get_monotonic_time();
    const bool repaint = shown_ && now >= repaintAt_;
    if (repaint) {
        HoldRepaints(false);
        repaintAt_ = now + kRepaintMicroseconds;
    }
    for (int turn = 0; turn < kTurnsBetweenFiles && Gtk::Main::events_pending(); ++turn)
        Gtk::Main::iteration(false);
    if (repaint && painted_ && get_visible())
        HoldRepaints(true);
    return !cancelled_ && (!shown_ || get_visible());
}

void TBatchProgress::HoldRepaints(bool hold) {
    if (hold == held_ || !get_window())
        return;
    if (hold)
        get_window()->freeze_updates();
    else
        get_window()->thaw_updates();
    held_ = hold;
}

void TBatchProgress::ShowProgress(const std::string& what, std::size_t done, std::size_t total,
                                  const std::string& unit) {
    if (cancelled_)
        return;
    lblMod.set_text(what);
    // The count waits for the next repaint, which is when it would show.
    if (shown_ && g_get_monotonic_time() < repaintAt_)
        return;
    pbSaving.set_fraction(total ? double(done) / double(total) : 0);
    pbSaving.set_text(std::to_string(done) + " of " + std::to_string(total) + unit);
    if (!shown_) {
        shown_ = true;
        painted_ = false;
        repaintAt_ = 0;
        AttachDialog(*this, ModalParent());
        set_modal(true);
        present();
    }
}

bool TBatchProgress::on_expose_event(GdkEventExpose* event) {
    painted_ = true;
    return TForm::on_expose_event(event);
}

void TBatchProgress::End() {
    HoldRepaints(false);
    if (shown_)
        hide();
    shown_ = false;
    if (grabbed_)
        remove_modal_grab();
    grabbed_ = false;
}

void TBatchProgress::btnCancelClick() {
    cancelled_ = true;
    lblMod.set_text("Stopping after this file");
}
