#include "ui/frmuModSelect.hpp"

#include "gamecfg/BatchSave.hpp"
#include "gamecfg/ModNames.hpp"
#include "model/Model.hpp"
#include "names/Glyphs.hpp"
#include "ui/GameWatch.hpp"
#include "ui/NamePlate.hpp"
#include "ui/Reports.hpp"
#include "widgets/Hints.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Room for twelve glyphs at full size; longer names shrink to fit.
constexpr int kModNameWidth = 12 * kGlyphCell + 2 * kPlateMargin;

// At full size; a name too long for its room is cut with a mark, and the row's tooltip holds it.
void DrawModName(const std::string& name, TImage& canvas) {
    DrawNamePlate(name, canvas, TPlateAlign::RightCut);
}

constexpr const char* kAlreadySet = "already set";

// Beside entry i, the name its config file gives the game, read once per showing.
void ShowModName(TCheckListBox& list, int i, const std::string& configPath,
                 const std::string& playerName) {
    const TModName mod = ReadModName(configPath);
    if (!mod.readable)
        list.SetNote(i, "", "cannot be read");
    else
        list.SetNote(i, mod.name, mod.name == playerName ? kAlreadySet : "");
}

} // namespace

TfrmModSelect::TfrmModSelect(TModel& model, TGameWatch& watch)
    : TForm("frmModSelect", "Mod Select", 473, 369, TBorder::Fixed),
      lblChoose("Choose mods for which you wish to save your name"), btnSave("_Save"),
      btnSelectAllNone("Select _None"), btnCancel("_Cancel"), model_(model), watch_(watch) {

    SetNames(lblChoose, "lblChoose", "Choose mods for which you wish to save your name");
    SetFontHeight(lblChoose, 16);
    Place(lblChoose, 8, 8, 306, 17);
    lblChoose.set_size_request(-1, 17); // as wide as its text, as an autosized caption is

    SetNames(clbMods, "clbMods", "Mods");
    SetFontHeight(clbMods.View(), 19);
    clbMods.SetItemHeight(18);
    clbMods.ShowNotes(DrawModName, kModNameWidth, kGlyphCell + 2 * kPlateMargin);
    Place(clbMods, 8, 32, 456, 280);
    clbMods.OnNoteActivated = [this](int index) { clbModsNoteActivated(index); };

    PlaceButton(*this, btnSave, "btnSave", 16, 8, 320, 141, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnSaveClick));
    PlaceButton(*this, btnSelectAllNone, "btnSelectAllNone", 16, 157, 320, 152, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnSelectAllNoneClick));
    PlaceButton(*this, btnCancel, "btnCancel", 16, 317, 320, 147, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnCancelClick));
    SetTabOrder({&btnSave, &btnCancel, &btnSelectAllNone, &clbMods});
    SetDefaultButton(btnSave);
    SetCancelButton(btnCancel);
    SetUpHints();

    FormCreate();
}

void TfrmModSelect::FormShow() {
    clbMods.Clear();
    if (model_.HasMods()) {
        for (const std::string& mod : model_.ModList())
            ShowModName(clbMods, clbMods.Add(mod), model_.ModConfigPath(mod), model_.PlayerName());
        btnSelectAllNone.set_sensitive(true);
    } else {
        ShowModName(clbMods, clbMods.Add("Selected config file"), model_.OAConfigFile(),
                    model_.PlayerName());
        btnSelectAllNone.set_sensitive(false);
    }
    SelectAllState = true;
    UpdateSelectAllButton();
}

void TfrmModSelect::SetAllChecked(bool state) {
    for (int i = 0; i < clbMods.Count(); ++i)
        clbMods.SetChecked(i, state);
}

void TfrmModSelect::UpdateSelectAllButton() {
    btnSelectAllNone.SetCaption(SelectAllState ? "Select _None" : "Select _All");
    SetAllChecked(SelectAllState);
}

void TfrmModSelect::btnSelectAllNoneClick() {
    SelectAllState = !SelectAllState;
    UpdateSelectAllButton();
}

// Without mod folders the one entry stands for OAConfigFile, which is saved whatever its tick.
void TfrmModSelect::btnSaveClick() {
    const TStringList& mods = model_.ModList();
    TStringList selected;
    bool proceed = true;
    if (model_.HasMods()) {
        // Never reads past ModList, should it ever shrink behind a showing.
        const int entries = std::min<int>(clbMods.Count(), static_cast<int>(mods.size()));
        for (int i = 0; i < entries; ++i)
            if (clbMods.Checked(i))
                selected.push_back(mods[i]);
        proceed = !selected.empty();
    }
    model_.SetSelectedMods(selected);
    if (!proceed) {
        ShowMessageBox("Error", "No mods are selected.", TMsgKind::Information);
        return;
    }
    TStringList files;
    for (const std::string& mod : selected)
        files.push_back(model_.ModConfigPath(mod));
    if (files.empty())
        files.push_back(model_.OAConfigFile());
    // After Cancel the window stays open, to save once the game has quit.
    TSaveGuard guard;
    if (!AskBeforeSaving(files, guard))
        return;
    // Its boxes appear while this window is still open.
    const std::string name = model_.PlayerName();
    ReportBatch(SaveNameToSelectedMods(selected, model_.OAConfigFile(), name, SaveNameAsking));
    watch_.SaveAgainAfterGame(guard, name);
    Close();
}

void TfrmModSelect::clbModsNoteActivated(int index) {
    const std::string name = clbMods.Note(index);
    if (name.empty())
        return;
    if (OnNamePicked)
        OnNamePicked(name);
    for (int i = 0; i < clbMods.Count(); ++i) {
        const std::string note = clbMods.Note(i), mark = clbMods.Mark(i);
        if (!note.empty() && (mark.empty() || mark == kAlreadySet))
            clbMods.SetNote(i, note, note == model_.PlayerName() ? kAlreadySet : "");
    }
}

void TfrmModSelect::btnCancelClick() {
    Close();
}

void TfrmModSelect::SetUpHints() {
    SetHint(btnSave, [this] {
        if (!model_.HasMods())
            return "Write the name into " + model_.OAConfigFile() + " (Enter)";
        return "Write the name into the q3config.cfg of each ticked mod in " +
               model_.ModsBaseDir() + ", keeping each old file as q3config.cfg.bak (Enter)";
    });
    SetHint(btnSelectAllNone, [this] {
        return std::string(btnSelectAllNone.Caption() == "Select None" ? "Clear every tick"
                                                                       : "Tick every mod");
    });
    SetHint(btnCancel, "Close without writing anything (Escape)");
}
