// The Mod Select window: tick the mod folders whose config files receive the player name.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/CheckListBox.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"

#include <functional>
#include <string>

// Entry i of clbMods is entry i of ModList, which cannot change while the window is open.
class TfrmModSelect : public TForm {
  public:
    TfrmModSelect();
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

  protected:
    void FormShow() override;
};

// The one window of this kind while it exists; built when first wanted (ui/Dialogs.hpp).
extern TfrmModSelect* frmModSelect;

// Ticks or clears every entry.
void SetAllChecked(bool state);
// Captions the toggle after its own state and sets every tick to match it.
void UpdateSelectAllButton();
