/*
 * Gives the controls of each window their tooltips, with one overload per window. Fixed texts are
 * passed as strings, while those that name a path or depend on a button's state are passed as
 * lambdas, which read the current values when called. The character map gets its text cell by cell
 * from CharHint.
 */
#include "ui/Hints.hpp"

#include "common/PathRules.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/Hints.hpp"

#include <memory>
#include <unistd.h>

namespace {

// Indexed by the digit of the colour code, so the order matters: ^1 is red, ^8 is orange.
const char* const kColourNames[9] = {"black", "red",     "green", "yellow", "blue",
                                     "cyan",  "magenta", "white", "orange"};

// With a null buffer getcwd allocates the result itself, hence free as the deleter. It returns
// null on failure, for instance when the folder has been deleted, and the hint then uses a general
// phrase.
std::string WorkingFolder() {
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), free);
    return cwd ? cwd.get() : "the folder Marlix was started from";
}

// The map's cell of this code, as the name box would show the character.
std::string CharHint(int column, int row) {
    if (column < 0 || column > 15 || row < 0 || row > 7)
        return {};
    // Row 4, column 1 gives 4 * 16 + 1 = 65, "Code 65: A". The bounds above keep the code within 0
    // to 127, so it fits a char.
    const int code = row * 16 + column;
    const std::string head = "Code " + std::to_string(code) + ": ";
    if (code == 0 || code == '\n' || code == '\r')
        return head + "cannot be part of a name";
    // A space at the end of the text would be invisible, so it is spelled out.
    if (code == ' ')
        return head + "a blank";
    return head + std::string(1, static_cast<char>(code));
}

} // namespace

void SetUpHints(TfrmMain& w) {
    for (int n = 0; n < 9; ++n) {
        const std::string code = "^" + std::to_string(n);
        SetHint(w.clr[n], code + " " + kColourNames[n] + ": inserts " + code + " (Ctrl+" +
                              std::to_string(n) + ")");
    }
    SetCellHint(w.shpChars, 16, 16, CharHint);
    SetHint(w.btnClear, "Empty the name box");
    // OAConfigFile is read inside the lambda, so a config file chosen later appears in the text.
    SetHint(w.btnSaveCfg, [] {
        return "Write the name into " + OAConfigFile + ", keeping the old file as " +
               FileNamePart(OAConfigFile) + ".bak (Ctrl+S)";
    });
    SetHint(w.btnSaveSel, [] {
        return "Choose mods in " + ModsBaseDir() + " and write the name into their q3config.cfg";
    });
    SetHint(w.btnAbout, "About Marlix");
    SetHint(w.btnName, "Choose the game config file to write, and where the settings live");
    SetHint(w.btnQuit, [] { return "Close Marlix and write its settings to " + IniPath; });
    SetHint(w.btnAddToFav, "Add the name to the favorites");
    SetHint(w.btnFav, "Pick a name from the favorites");
}

void SetUpHints(TfrmFav& w) {
    SetHint(w.btnSelect, "Make the highlighted name the player name (Enter, or a double click)");
    SetHint(w.btnRemove, "Remove the highlighted name from the favorites");
    SetHint(w.btnCancel, "Close without changing the name (Escape)");
}

void SetUpHints(TfrmCfg& w) {
    SetHint(w.btnBrowse, "Find the game config file (Alt+B)");
    SetHint(w.btnOK, [] {
        return "Use this config file; the tick below makes or removes writeconfighere in " +
               WorkingFolder() + " (Enter)";
    });
    SetHint(w.btnCancel, "Close without changing anything (Escape)");
}

void SetUpHints(TfrmModSelect& w) {
    SetHint(w.btnSave, [] {
        if (!HasMods())
            return "Write the name into " + OAConfigFile + " (Enter)";
        return "Write the name into the q3config.cfg of each ticked mod in " + ModsBaseDir() +
               ", keeping each old file as q3config.cfg.bak (Enter)";
    });
    // Holds w by reference, so the window must outlive the hint. The caption is compared word for
    // word: if its wording changes, this test must change too, or the hint stays at "Tick every
    // mod".
    SetHint(w.btnSelectAllNone, [&w] {
        return std::string(w.btnSelectAllNone.Caption() == "Select None" ? "Clear every tick"
                                                                         : "Tick every mod");
    });
    SetHint(w.btnCancel, "Close without writing anything (Escape)");
}

void SetUpHints(TfrmAbout& w) {
    SetHint(w.btnOK, "Close this window (Escape)");
}
