// The Mod Select window: tick the mod folders whose config files receive the player name.
#pragma once

#include "ui/BatchProgress.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/CheckListBox.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/ScopedConnections.hpp"

#include <functional>
#include <string>
#include <vector>

class TModel;
class TGameWatch;

// Entry i of clbMods is entry i of the model's ModList, which cannot change while the window is
// open.
class TfrmModSelect : public TForm {
  public:
    TfrmModSelect(TModel& model, TGameWatch& watch);
    ~TfrmModSelect() override;

    TLabel lblChoose;
    TCheckListBox clbMods;
    TBitBtn btnSave;
    TBitBtn btnSelectAllNone;
    TBitBtn btnCancel;

    void btnSaveClick();
    void btnSelectAllNoneClick();
    void btnCancelClick();
    // A double click on a mod's current name: the name goes to OnNamePicked, which puts it into
    // the name box, and the rows' "already set" marks follow the new name.
    void clbModsNoteActivated(int index);
    std::function<void(const std::string& name)> OnNamePicked;

    // Ticks or clears every entry.
    void SetAllChecked(bool state);
    // Captions the toggle after its own state and sets every tick to match it.
    void UpdateSelectAllButton();

    // Shown while a batch that has run for BatchProgressAfterMs since the click goes on.
    TBatchProgress batchProgress;
    int BatchProgressAfterMs = 150;

    // Whether some current names have not been read yet. The list shows at once; the names
    // follow a slice at a time on the main loop, the rows on screen first.
    bool NamesPending() const { return unread_ > 0; }

  protected:
    void FormShow() override;
    void on_hide() override;

  private:
    void SetUpHints();
    void StartReadingNames();
    std::string ConfigPath(std::size_t entry); // the file whose name entry shows
    bool ReadSomeNames(bool timed);
    // The names not read yet follow on the main loop.
    void ResumeReadingNames();
    void ReadName(std::size_t entry);
    // Whether entry is the mod a running game of this home started with.
    bool IsStartMod(std::size_t entry) const;
    // The marks of the rows read so far, after the name changed.
    void RefreshMarks();
    void RemarkRow(std::size_t entry); // a read row's mark, worked out again
    // Looks for the mod a running game started with and marks its row.
    void FindStartMod();

    TModel& model_;
    TGameWatch& watch_;
    // True: the next press of the toggle clears every tick. Ticks set by hand never change it.
    bool SelectAllState = true;
    std::string startMod_; // the mod a running game of these mods' home started with (fs_game)
    std::vector<bool> read_;
    std::size_t nextInOrder_ = 0; // no entry before it is unread
    std::size_t unread_ = 0;
    // A save is under way: the window closes after one that wrote, and one stopped before its
    // first file changed nothing, so the marks need not follow what it hands the model.
    bool saving_ = false;
    TScopedConnections reading_;     // the idle reading of the names, while the list shows
    TScopedConnections startCheck_;  // the running-game check, after the showing is drawn
    TScopedConnections connections_; // to the model
};
