// The Configuration window: which game config file to edit, and whether the settings file lives
// in the working folder from the next start on.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/Edit.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/OpenDialog.hpp"

class TModel;

class TfrmCfg : public TForm {
  public:
    explicit TfrmCfg(TModel& model);

    TLabel lblOACfgFile;
    TEdit edFile;
    TButton btnBrowse;
    TCheckBox cbLocalCfg;
    TLabel lblLocalCfgNote; // when the choice takes effect, or why it cannot be made here
    TButton btnOK;
    TButton btnCancel;
    TOpenDialog dlgOpen;

    void btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();

    // The model's LocalConfig := the check box's tick, and the marker file in the working folder
    // is created (emptied) or deleted to match. Failures are ignored: the choice only matters at
    // the next start. A box the window disabled changes nothing.
    void ApplyLocalConfig();

  protected:
    void FormShow() override;

  private:
    void SetUpHints();

    TModel& model_;
};

// Why the settings cannot be switched to the working folder, or empty when they can: that folder
// is an installed Marlix's own (the launcher starts it there), or it cannot be written to.
std::string LocalConfigUnavailable();
