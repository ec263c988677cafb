// The Configuration window: which game config file to edit, and whether the settings file lives
// in the working folder from the next start on. With more than one home of the game found, a
// strip below lists each by how the game was installed, with its folder; choosing one puts its
// config file in the box, which OK then takes.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/Edit.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/OpenDialog.hpp"

#include <gtkmm/box.h>
#include <gtkmm/radiobutton.h>
#include <list>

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
    // The homes found, one choice each, and one for a file of none of them; shown only when
    // there are several homes.
    Gtk::VBox boxHomes;
    TLabel lblHomes;
    std::list<Gtk::RadioButton> rbHomes;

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
    void ShowHomes();

    TModel& model_;
};

// Why the settings cannot be switched to the working folder, or empty when they can: that folder
// is an installed Marlix's own (the launcher starts it there), or it cannot be written to.
std::string LocalConfigUnavailable();
