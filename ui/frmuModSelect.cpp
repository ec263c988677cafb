#include "ui/frmuModSelect.hpp"

#include "app/uCommon.hpp"
#include "gamecfg/BatchSave.hpp"
#include "gamecfg/GamePaths.hpp"

#include <algorithm>
#include <string>
#include <vector>

TfrmModSelect* frmModSelect = nullptr;

namespace {

// TBitBtn shows its caption in a label of its own; the accessible name follows the caption.
void SetCaption(TBitBtn& button, const std::string& caption) {
    std::vector<Gtk::Widget*> pending{&button};
    while (!pending.empty()) {
        Gtk::Widget* widget = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<Gtk::Label*>(widget)) {
            label->set_text(caption);
            break;
        }
        if (auto* container = dynamic_cast<Gtk::Container*>(widget))
            for (Gtk::Widget* child : container->get_children())
                pending.push_back(child);
    }
    button.get_accessible()->set_name(caption);
}

// True: the next press of the toggle clears every tick. Ticks set by hand never change it.
bool SelectAllState = true;

} // namespace

TfrmModSelect::TfrmModSelect()
    : TForm("frmModSelect", "Mod Select", 473, 369, TBorder::Fixed),
      lblChoose("Choose mods for which you wish to save your name"), btnSave("Save"),
      btnSelectAllNone("Select None"), btnCancel("Cancel") {
    frmModSelect = this;

    SetNames(lblChoose, "lblChoose", "Choose mods for which you wish to save your name");
    SetFontHeight(lblChoose, 16);
    Place(lblChoose, 8, 8, 306, 17);
    lblChoose.set_size_request(-1, 17); // as wide as its text, as an autosized caption is

    SetNames(clbMods, "clbMods", "Mods");
    SetFontHeight(clbMods.View(), 19);
    clbMods.SetItemHeight(18);
    Place(clbMods, 8, 32, 456, 280);

    struct TButtonSpec {
        TBitBtn& button;
        const char* name;
        const char* caption;
        int left;
        int width;
        void (TfrmModSelect::*click)();
    };
    const TButtonSpec buttons[] = {
        {btnSave, "btnSave", "Save", 8, 141, &TfrmModSelect::btnSaveClick},
        {btnSelectAllNone, "btnSelectAllNone", "Select None", 157, 152,
         &TfrmModSelect::btnSelectAllNoneClick},
        {btnCancel, "btnCancel", "Cancel", 317, 147, &TfrmModSelect::btnCancelClick},
    };
    for (const TButtonSpec& spec : buttons) {
        SetNames(spec.button, spec.name, spec.caption);
        SetFontHeight(spec.button, 16);
        spec.button.signal_clicked().connect(sigc::mem_fun(*this, spec.click));
        Place(spec.button, spec.left, 320, spec.width, 38);
    }
    SetTabOrder({&btnSave, &btnCancel, &btnSelectAllNone, &clbMods});

    FormCreate();
}

// A window made after this one (tests make several) keeps the reference.
TfrmModSelect::~TfrmModSelect() {
    if (frmModSelect == this)
        frmModSelect = nullptr;
}

void TfrmModSelect::FormShow() {
    clbMods.Clear();
    if (HasMods()) {
        for (const std::string& mod : ModList)
            clbMods.Add(mod);
        btnSelectAllNone.set_sensitive(true);
    } else {
        clbMods.Add("Selected config file");
        btnSelectAllNone.set_sensitive(false);
    }
    SelectAllState = true;
    UpdateSelectAllButton();
}

void SetAllChecked(bool state) {
    TCheckListBox& list = frmModSelect->clbMods;
    for (int i = 0; i < list.Count(); ++i)
        list.SetChecked(i, state);
}

void UpdateSelectAllButton() {
    SetCaption(frmModSelect->btnSelectAllNone, SelectAllState ? "Select None" : "Select All");
    SetAllChecked(SelectAllState);
}

void TfrmModSelect::btnSelectAllNoneClick() {
    SelectAllState = !SelectAllState;
    UpdateSelectAllButton();
}

// Without mod folders the one entry stands for OAConfigFile, which is saved whatever its tick.
void TfrmModSelect::btnSaveClick() {
    SelectedMods.clear();
    bool proceed = true;
    if (HasMods()) {
        // Never reads past ModList, should it ever shrink behind a showing.
        const int entries = std::min<int>(clbMods.Count(), static_cast<int>(ModList.size()));
        for (int i = 0; i < entries; ++i)
            if (clbMods.Checked(i))
                SelectedMods.push_back(ModList[i]);
        proceed = !SelectedMods.empty();
    }
    if (!proceed) {
        ShowMessageBox("Error", "No mods are selected.", TMsgKind::Information);
        return;
    }
    // Its boxes appear while this window is still open.
    SaveNameToSelectedMods();
    Close();
}

void TfrmModSelect::btnCancelClick() {
    Close();
}
