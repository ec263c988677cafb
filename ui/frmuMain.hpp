// The main window: the name edit box, colour swatches, character map, live preview and the
// buttons that save the name and open the other windows. Closing it ends the program.
#pragma once

#include "gamecfg/ModNames.hpp"
#include "model/Settings.hpp"
#include "platform/Image.hpp"
#include "ui/CharMap.hpp"
#include "ui/StatusLine.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/Edit.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/ScopedConnections.hpp"
#include "widgets/Shape.hpp"
#include "widgets/Swatch.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Gtk {
class Menu;
}
struct TToolEdit;
class TModel;
class TDialogs;
class TGameWatch;

// A view of the model's name, config file and mods; the dialogs it opens come from dialogs, and a
// save made while the game runs is saved again through watch.
class TfrmMain : public TForm {
  public:
    TfrmMain(TModel& model, TDialogs& dialogs, TGameWatch& watch);
    ~TfrmMain() override;

    TLabel lblEnterName;
    std::array<TSwatch, 9> clr; // clr[n] inserts ^n
    TShape shpPrv;
    TCharMap shpChars;
    TBitBtn btnClear;
    TBitBtn btnSaveCfg;
    TBitBtn btnSaveSel;
    TBitBtn btnAbout;
    TBitBtn btnName;
    TBitBtn btnQuit;
    TBitBtn btnAddToFav;
    TBitBtn btnFav;
    // Made after the controls above: the box measures text as it is made, which waits for the
    // font configuration that Pango reads on its own thread meanwhile.
    TEdit edName;
    TStatusLine stStatus; // below the client area: the name's size, what servers and the game make
                          // of it, and the last action's message

    // What the settings file would take with one more favourite, from where the settings are;
    // Add to Fav refuses a name the file could not be read back with. Unset, every name fits.
    std::function<TSettingsRoom(const std::string& name)> RoomForFavorite;

    void edNameChange();
    void shpPrvPaint(TImage& canvas);
    void clrMouseUp(int n); // clr0MouseUp .. clr8MouseUp
    void btnClearClick();
    void btnSaveCfgClick();
    void btnSaveSelClick();
    void btnAboutClick();
    void btnNameClick();
    void btnQuitClick();
    void btnAddToFavClick();
    void btnFavClick();

    // Draws the model's PlayerName on the preview now.
    void RefreshPreview();
    // Says how many bytes PlayerName takes and what servers will show of it.
    void RefreshStatus();
    // The name box's right-click menu, with the name tools added, and what a tool made.
    void edNamePopulatePopup(Gtk::Menu* menu);
    void ApplyNameTool(const TToolEdit& edit);
    void ClearName();
    // Inserts bytes where the caret is, or in place of the selection, as typing does, and puts
    // the caret after them; nothing, with the status line saying why, when the box has no room
    // for them all.
    void InsertAtCursor(const std::string& s);
    void InsertColorCode(int n);
    // Inserts the map's character of this code; nothing for codes that a name cannot hold.
    void InsertChar(int code);

    // The keyboard: Ctrl+S saves, Ctrl+0 .. Ctrl+8 insert ^0 .. ^8, Ctrl+Z and Ctrl+Shift+Z undo
    // and redo from every control; the swatches are one stop of the tab order after the name box,
    // and the character map takes the focus last.
    void SetUpKeyboard();

  protected:
    void FormShow() override;

  private:
    void SetUpHints();
    // The model's name changed: the preview and the status line follow it.
    void NameChanged();
    // Tells the accessibility layer what the preview draws and how the name box's text reads.
    void DescribeName();

    TModel& model_;
    bool followingModel_ = false; // the box is being given the model's name
    TDialogs& dialogs_;
    TGameWatch& watch_;
    TScopedConnections connections_;
    // The name the last removal of needless codes left and the bytes it saved, told on the
    // status line until the name changes.
    std::optional<std::pair<std::string, std::size_t>> LastRemoval;
    // Told on the status area beside the name's size until the name changes.
    std::string statusNote_;
};
