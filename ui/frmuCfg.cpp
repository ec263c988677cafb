#include "ui/frmuCfg.hpp"

#include "common/MessageBoxes.hpp"
#include "common/Places.hpp"
#include "gamecfg/GameHomes.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "platform/ByteText.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileTests.hpp"
#include "platform/UniqueFd.hpp"
#include "widgets/Hints.hpp"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>

namespace {

std::string WorkingFolder() {
    std::string path;
    return WorkingFolderPath(path) == 0 ? path : "the folder Marlix was started from";
}

// What a switch of places does. At exit this run's settings are copied to the settings file of
// the other place only when that file does not exist yet; one that does is what the next start
// reads.
std::string SwitchNote(const std::string& iniPath) {
    const bool startedLocal = iniPath == LocalDir + "marlix.ini";
    const std::string other = (startedLocal ? PerUserDir() : LocalDir) + "marlix.ini";
    return ConfigFileExists(other)
               ? "Applies at the next start, which reads the marlix.ini already there."
               : "Applies at the next start; this run's settings are copied there at exit.";
}

} // namespace

TfrmCfg::TfrmCfg(TModel& model)
    : TForm("frmCfg", "Configuration", 494, 161, TBorder::Resizable),
      lblOACfgFile("OA Configuration File"), btnBrowse("..."),
      cbLocalCfg("_Save configuration to same directory as MARLIX"), lblLocalCfgNote(""),
      btnOK("_OK"), btnCancel("_Cancel"),
      dlgOpen("Find the OpenArena base config file", "OA config file|q3config.cfg|Any file|*.*"),
      lblHomes("OpenArena homes found (the choice goes into the box above; OK takes it):"),
      model_(model) {
    struct TPlacement {
        Gtk::Widget& control;
        const char* name;
        const char* accessibleName;
        int left, top, width, height;
    };
    const TPlacement controls[] = {
        {lblOACfgFile, "lblOACfgFile", "OA Configuration File", 8, 8, 126, 17},
        {edFile, "edFile", "OA Configuration File", 8, 32, 432, 24},
        {btnBrowse, "btnBrowse", "Browse", 448, 32, 40, 28},
        {cbLocalCfg, "cbLocalCfg", "Save configuration to same directory as MARLIX", 8, 80, 294,
         20},
        {btnOK, "btnOK", "OK", 96, 120, 136, 33},
        {btnCancel, "btnCancel", "Cancel", 256, 120, 136, 33},
    };
    for (const TPlacement& c : controls) {
        SetNames(c.control, c.name, c.accessibleName);
        SetFontHeight(c.control, 16);
        Place(c.control, c.left, c.top, c.width, c.height);
    }
    lblLocalCfgNote.set_name("lblLocalCfgNote");
    SetFontHeight(lblLocalCfgNote, 13);
    Place(lblLocalCfgNote, 27, 100, 460, 17);
    // Captions take the width their text needs in the font at hand, as autosized ones do, so
    // none is cut off; the check box also the height, where its caption's line (ascent and
    // descent each rounded up, 17 pixels for a 16-pixel font) needs more than its 20 less its
    // focus frame.
    lblOACfgFile.set_size_request(-1, Scale().Px(17));
    cbLocalCfg.set_size_request(-1, -1);
    SetTabOrder({&edFile, &btnBrowse, &btnOK, &btnCancel, &cbLocalCfg});
    // A wider window gives the path more room; the browse button stays at the path's end.
    AnchorRight(edFile, true);
    AnchorRight(btnBrowse, false);
    SetDefaultButton(btnOK);
    // "..." has no letter to underline; Alt+B browses all the same.
    AddShortcut(GDK_b, Gdk::MOD1_MASK, [this] { btnBrowse.clicked(); });
    SetCancelButton(btnCancel);
    SetUpHints();
    // Told once the paste is over: the box runs a loop of its own, which should not run inside
    // the entry's half-done change.
    edFile.OnRefused = [](TInsertRefusal why) {
        Glib::signal_idle().connect_once([why] {
            ShowMessageBox("Error",
                           why == TInsertRefusal::ZeroByte
                               ? "Not pasted: a path cannot hold the zero character."
                           : why == TInsertRefusal::TooLong
                               ? "Not inserted: the path box holds at most 65,534 bytes of text, "
                                 "and this does not fit."
                               : "Not pasted: the settings file cannot keep a path with a line "
                                 "break.",
                           TMsgKind::Error);
        });
    };

    boxHomes.set_name("boxHomes");
    boxHomes.set_border_width(8);
    boxHomes.set_spacing(2);
    lblHomes.set_name("lblHomes");
    lblHomes.set_alignment(0, 0.5);
    SetFontHeight(lblHomes, 13);
    boxHomes.pack_start(lblHomes, Gtk::PACK_SHRINK);

    btnBrowse.signal_clicked().connect(sigc::mem_fun(*this, &TfrmCfg::btnBrowseClick));
    btnOK.signal_clicked().connect(sigc::mem_fun(*this, &TfrmCfg::btnOKClick));
    btnCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfrmCfg::btnCancelClick));

    FormCreate();
}

// Whatever was typed or ticked before a Cancel is dropped here.
void TfrmCfg::FormShow() {
    edFile.SetText(model_.OAConfigFile());
    cbLocalCfg.SetChecked(model_.LocalConfig());
    const std::string unavailable = LocalConfigUnavailable();
    cbLocalCfg.set_sensitive(unavailable.empty());
    const std::string note =
        unavailable.empty() ? SwitchNote(model_.IniPath()) : "Not available: " + unavailable + ".";
    lblLocalCfgNote.set_text(note);
    cbLocalCfg.set_tooltip_text(note);
    ShowHomes();
}

void TfrmCfg::ShowHomes() {
    for (Gtk::RadioButton& rb : rbHomes)
        boxHomes.remove(rb);
    rbHomes.clear();
    const std::vector<TGameHome>& homes = model_.GameHomes();
    if (homes.size() < 2) {
        boxHomes.hide();
        return;
    }
    // Below the controls, which keep their places; a window without it is as it always was.
    if (!boxHomes.get_parent())
        PlaceStatusLine(boxHomes, -1);
    const TGameHome* current = HomeHolding(homes, model_.OAConfigFile());
    Gtk::RadioButton::Group group;
    const auto add = [&](const std::string& text, const std::string& name,
                         const std::string& accessible) -> Gtk::RadioButton& {
        Gtk::RadioButton& rb = rbHomes.emplace_back(group, BytesToDisplay(text));
        SetNames(rb, name, accessible);
        SetFontHeight(rb, 13);
        boxHomes.pack_start(rb, Gtk::PACK_SHRINK);
        rb.show();
        return rb;
    };
    for (std::size_t i = 0; i < homes.size(); ++i) {
        const TGameHome& home = homes[i];
        Gtk::RadioButton& rb =
            add(home.kind + ": " + home.folder, "rbHome" + std::to_string(i), home.kind);
        SetHint(rb, "Put " + home.ConfigPath() + " into the box; OK makes it the config file");
    }
    Gtk::RadioButton& other =
        add("Another file (the one in the box)", "rbHomeOther", "Another file");
    SetHint(other, "Keep the path in the box, or browse for another file");
    // The choice shows where the stored file lies; only a choice made afterwards changes the box.
    auto rb = rbHomes.begin();
    for (std::size_t i = 0; i < homes.size(); ++i, ++rb)
        if (&homes[i] == current)
            rb->set_active(true);
    other.set_active(current == nullptr);
    rb = rbHomes.begin();
    for (std::size_t i = 0; i < homes.size(); ++i, ++rb) {
        Gtk::RadioButton& button = *rb;
        button.signal_toggled().connect([this, &button, path = homes[i].ConfigPath()] {
            if (button.get_active())
                edFile.SetText(path);
        });
    }
    lblHomes.show();
    boxHomes.show();
}

void TfrmCfg::btnBrowseClick() {
    // The chooser opens on the file in the box, else on the config file in use.
    const std::string typed = edFile.Text();
    dlgOpen.SetFileName(ConfigFileExists(typed) ? typed : model_.OAConfigFile());
    if (dlgOpen.Execute(this))
        edFile.SetText(dlgOpen.FileName());
}

// A path equal to the current one is accepted even when that file has gone, so the window can
// always be left with OK.
void TfrmCfg::btnOKClick() {
    const std::string typed = edFile.Text();
    if (!SettingsCanHold(typed)) {
        ShowMessageBox("Error",
                       "The settings file cannot keep a path with a line break, so this file "
                       "cannot be chosen.",
                       TMsgKind::Error);
        return;
    }
    if (!ConfigFileExists(typed) && typed != model_.OAConfigFile()) {
        ShowMessageBox("Error", "Cannot find the specified OA config file.", TMsgKind::Error);
        return;
    }
    ApplyLocalConfig();
    model_.SetOAConfigFile(typed);
    model_.ScanMods();
    Close();
}

void TfrmCfg::btnCancelClick() {
    Close();
}

std::string LocalConfigUnavailable() {
    if (WorkingFolderIsInstallTree())
        return "this is the folder Marlix is installed in";
    if (!MayWriteInto("."))
        return "the folder Marlix was started from cannot be written to";
    return "";
}

void TfrmCfg::ApplyLocalConfig() {
    if (!cbLocalCfg.is_sensitive())
        return;
    model_.SetLocalConfig(cbLocalCfg.Checked());
    const std::string marker = LocalDir + "writeconfighere";
    if (model_.LocalConfig()) {
        // A fresh empty file: an old file (or a link, never its target) of that name is replaced.
        int fd = -1;
        if (CreateFresh(marker, 0666, fd) == 0)
            CloseFd(fd);
    } else {
        // unlink, not rmdir: a folder of that name stays and keeps the settings local.
        (void)RemoveFile(marker);
    }
}

void TfrmCfg::SetUpHints() {
    SetHint(btnBrowse, "Find the game config file (Alt+B)");
    SetHint(btnOK, [] {
        return "Use this config file and the tick below (Enter). The tick makes or removes the "
               "file writeconfighere in this folder:\n" +
               WorkingFolder();
    });
    SetHint(btnCancel, "Close without changing anything (Escape)");
}
