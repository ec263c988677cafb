#include "ui/frmuMain.hpp"

#include "common/MessageBoxes.hpp"
#include "gamecfg/ModNames.hpp"
#include "model/Model.hpp"
#include "model/SaveOperation.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "names/ServerName.hpp"
#include "names/SpokenText.hpp"
#include "platform/ByteText.hpp"
#include "platform/PathRules.hpp"
#include "ui/Art.hpp"
#include "ui/ChainQuestions.hpp"
#include "ui/Dialogs.hpp"
#include "ui/GameWatch.hpp"
#include "ui/NameToolsMenu.hpp"
#include "ui/Reports.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/AccessibleText.hpp"
#include "widgets/Hints.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <cstdint>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/imagemenuitem.h>
#include <gtkmm/menu.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/stock.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct TSwatchPlace {
    int left;
    std::uint8_t red, green, blue;
};

// The swatches show the toolkit's named colours; ^2 is dark green here though the preview draws
// it bright green.
const std::array<TSwatchPlace, 9> kSwatches = {{
    {8, 0, 0, 0},
    {57, 255, 0, 0},
    {105, 0, 128, 0},
    {153, 255, 255, 0},
    {201, 0, 0, 255},
    {249, 0, 255, 255},
    {297, 255, 0, 255},
    {345, 255, 255, 255},
    {392, 255, 160, 0},
}};

constexpr int kButtonFont = 16;

// Why the map's character of this code cannot go into a name, or null when it can: the edit box
// cannot hold a zero byte, and the game's config file ends its line at NUL, CR and LF.
// How the game starts with name: "as X", or for an empty one what servers make of it: Nameless
// and the player's slot on that server, which Marlix cannot know.
std::string StartsAs(const std::string& name) {
    // The name as a player sees it, without its codes.
    return name.empty() ? "with an empty name, which servers show as Nameless followed by the "
                          "player's slot number, such as Nameless0"
                        : "as " + StripColorCodes(name);
}

// Whether the game starts with the box's name, whether the file holds it, and where the game's
// own comes from when not from the file being edited.
std::string GameNameNote(const TModName& game, const std::string& configPath,
                         const std::string& boxName) {
    const bool saved = game.fileHoldsName && game.fileName == boxName;
    if (!game.runByGame)
        return std::string(saved ? "Saved. " : "") + "OpenArena does not run " +
               FileNamePart(configPath) + " at start-up, only q3config.cfg.";
    if (!game.known)
        return "Game's name unknown: " + game.source.substr(game.source.find(": ") + 2) + ".";
    const std::string from = game.source.empty() ? "" : " (" + game.source + ")";
    if (game.name == boxName)
        return "The game starts with this name" + from + ".";
    if (saved)
        return "Saved. The game still starts " + StartsAs(game.name) +
               (game.setBy.empty() ? "." : ": " + game.setBy + " sets it.");
    return "Not saved yet: the game starts " + StartsAs(game.name) + from + ".";
}

const char* NotInsertable(int code) {
    switch (code) {
    case 0:
        return "Code 0 is not inserted: it would cut the name's line in the config file short.";
    case '\n':
        return "Code 10 is not inserted: it is a line break and would split the name's line in the "
               "config file.";
    case '\r':
        return "Code 13 is not inserted: it is a line break and would split the name's line in the "
               "config file.";
    default:
        return nullptr;
    }
}

// Undo and Redo head the name box's menu, for the mouse as Ctrl+Z and Ctrl+Shift+Z are for the
// keyboard. The menu is the entry's own and destroys its items when it goes.
void AddUndoItems(Gtk::Menu& menu, TEdit& box) {
    auto* separator = Gtk::manage(new Gtk::SeparatorMenuItem());
    separator->show();
    menu.prepend(*separator);
    const std::pair<Gtk::StockID, bool> items[] = {{Gtk::Stock::REDO, box.CanRedo()},
                                                   {Gtk::Stock::UNDO, box.CanUndo()}};
    for (const auto& [stock, possible] : items) {
        auto* item = Gtk::manage(new Gtk::ImageMenuItem(stock));
        const bool undo = stock == Gtk::Stock::UNDO;
        item->signal_activate().connect([&box, undo] { undo ? box.Undo() : box.Redo(); });
        item->set_sensitive(possible);
        item->show();
        menu.prepend(*item);
    }
}

} // namespace

TfrmMain::TfrmMain(TModel& model, TDialogs& dialogs, TGameWatch& watch)
    : TForm("frmMain", "Marlix", 440, 342, TBorder::Fixed), lblEnterName("Enter your name below"),
      shpChars(model.Glyphs()), btnClear("_Clear"), btnSaveCfg("_Save to Config"),
      btnSaveSel("Save S_elect"), btnAbout("_About"), btnName("C_onfig"), btnQuit("_Quit"),
      btnAddToFav("A_dd to Fav"), btnFav("_Favorites"), stStatus(Scale(), 440, model.Glyphs()),
      model_(model), dialogs_(dialogs), watch_(watch) {
    // Before the controls: it moves the client area into a box with the line, which costs the
    // more the more the area holds.
    PlaceStatusLine(stStatus, -1); // one row or two, as the text needs
    SetWindowIcon(MarlixIconSizes());

    SetNames(lblEnterName, "lblEnterName", lblEnterName.get_text());
    SetFontHeight(lblEnterName, 16);
    // The label sizes itself to its caption, as it would with autosize: at a 16-pixel cell height
    // the caption needs more than the 137 pixels its place was drawn with, and nothing is beside
    // it.
    Place(lblEnterName, 7, 8, 137, 17);
    lblEnterName.set_size_request(-1, Scale().Px(17));
    lblEnterName.SetLeastWidth(Scale().Px(137));

    SetNames(edName, "edName", "Name");
    SetFontHeight(edName, 16);
    Place(edName, 8, 32, 424, 24);
    edName.OnChange = [this] { edNameChange(); };
    edName.OnRefused = [this](TInsertRefusal why) {
        statusNote_ = why == TInsertRefusal::ZeroByte
                          ? "Not pasted: a name cannot hold the zero character."
                      : why == TInsertRefusal::TooLong
                          ? "Not inserted: the name box holds at most 65,534 bytes of text, and "
                            "this does not fit."
                          : "Not pasted: a name cannot hold a line break.";
        RefreshStatus();
    };
    edName.signal_populate_popup().connect(sigc::mem_fun(*this, &TfrmMain::edNamePopulatePopup));
    // The input method and Unicode control character submenus insert nothing a name can use.
    g_object_set(gtk_widget_get_settings(GTK_WIDGET(edName.gobj())), "gtk-show-input-method-menu",
                 FALSE, "gtk-show-unicode-menu", FALSE, nullptr);

    for (int n = 0; n < 9; ++n) {
        const TSwatchPlace& s = kSwatches[n];
        TSwatch& swatch = clr[n];
        const std::string code = "^" + std::to_string(n);
        // Named as a player says it; its action, a click, inserts the code.
        std::string colour = ColorNames[n];
        colour[0] = static_cast<char>(colour[0] - 'a' + 'A');
        SetNames(swatch, "clr" + std::to_string(n), colour + " " + code);
        swatch.SetBrushColor(s.red, s.green, s.blue);
        swatch.SetOutline(Scale().glyphs);
        swatch.OnMouseUp = [this, n](int, int, int) { clrMouseUp(n); };
        Place(swatch, s.left, 64, 40, 30);
    }

    // To a screen reader the preview is a label that reads the name as it is drawn, with its
    // colours in words, each run of the name's characters in its colour in its text.
    GiveAccessibleText(shpPrv);
    SetNames(shpPrv, "shpPrv", "Preview");
    if (AccessibilityLayerLoaded())
        shpPrv.get_accessible()->set_role(Atk::ROLE_LABEL);
    shpPrv.SetBrushColor(72, 72, 72);
    shpPrv.SetPixelScale(Scale().glyphs); // the game's glyphs, enlarged as the game enlarges them
    shpPrv.OnPaint = [this](TImage& canvas) { shpPrvPaint(canvas); };
    Place(shpPrv, 7, 96, 424, 40);

    SetNames(shpChars, "shpChars", "Character map");
    shpChars.OnChosen = [this](int code) { InsertChar(code); };
    shpChars.FollowFocusOf(*this);
    shpChars.AnnounceCursor();
    // Its cells are glyphs at their whole factor, in the middle of the place drawn for them.
    shpChars.ScaleBy(Scale().glyphs);
    PlaceCentred(shpChars, 7, 144, kCharMapWidth, kCharMapHeight, kCharMapWidth * Scale().glyphs,
                 kCharMapHeight * Scale().glyphs);

    struct TButtonRow {
        TBitBtn& button;
        const char* name;
        int left, top, width;
        void (TfrmMain::*click)();
    };
    const TButtonRow buttons[] = {
        {btnClear, "btnClear", 273, 144, 160, &TfrmMain::btnClearClick},
        {btnSaveCfg, "btnSaveCfg", 274, 176, 160, &TfrmMain::btnSaveCfgClick},
        {btnSaveSel, "btnSaveSel", 274, 208, 160, &TfrmMain::btnSaveSelClick},
        {btnAbout, "btnAbout", 274, 240, 160, &TfrmMain::btnAboutClick},
        {btnName, "btnName", 273, 272, 160, &TfrmMain::btnNameClick},
        {btnQuit, "btnQuit", 273, 304, 160, &TfrmMain::btnQuitClick},
        {btnAddToFav, "btnAddToFav", 7, 304, 124, &TfrmMain::btnAddToFavClick},
        {btnFav, "btnFav", 136, 304, 124, &TfrmMain::btnFavClick},
    };
    for (const TButtonRow& row : buttons)
        PlaceButton(*this, row.button, row.name, kButtonFont, row.left, row.top, row.width, 32,
                    sigc::mem_fun(*this, row.click));
    const Glib::RefPtr<Gdk::Pixbuf> disks = ButtonPicture(TButtonPicture::FloppyDisk);
    btnClear.SetGlyph(ButtonPicture(TButtonPicture::Broom));
    btnSaveCfg.SetGlyph(disks);
    btnSaveSel.SetGlyph(disks);
    btnAbout.SetGlyph(ButtonPicture(TButtonPicture::Information));
    btnName.SetGlyph(ButtonPicture(TButtonPicture::Tools));
    btnQuit.SetGlyph(ButtonPicture(TButtonPicture::Quit));
    btnAddToFav.SetGlyph(ButtonPicture(TButtonPicture::Plus));
    btnFav.SetGlyph(ButtonPicture(TButtonPicture::PinnedNotes));

    SetTabOrder({&edName, &clr[0], &btnClear, &btnQuit, &btnAbout, &btnName, &btnFav, &btnAddToFav,
                 &btnSaveSel, &btnSaveCfg, &shpChars});
    SetTabRow({&clr[0], &clr[1], &clr[2], &clr[3], &clr[4], &clr[5], &clr[6], &clr[7], &clr[8]});
    SetUpKeyboard();
    SetUpHints();
    DescribeName();
    SetCancelButton(btnQuit);

    RefreshStatus();
    // The line says whether the config file exists yet and what the game starts with.
    connections_ += model_.signal_config_changed().connect([this] { RefreshStatus(); });
    connections_ += model_.signal_start_names_changed().connect([this] { RefreshStatus(); });
    // The save made again once the game has quit goes through the same operation.
    watch_.OnSaveAgain = [this](const std::vector<std::pair<std::string, std::string>>& files) {
        TSaveAsker asker;
        TSaveOperation save(model_, asker, watch_);
        ReportSaveOutcome(save.SaveAgain(files));
    };
    connections_ +=
        model_.signal_name_changed().connect(sigc::mem_fun(*this, &TfrmMain::NameChanged));
    FormCreate();
}

TfrmMain::~TfrmMain() {
    watch_.OnSaveAgain = nullptr;
    unset_focus(); // while the map, which follows the focus, still exists
}

void TfrmMain::edNameChange() {
    statusNote_.clear();
    if (!followingModel_)
        model_.SetPlayerName(edName.Text());
}

void TfrmMain::NameChanged() {
    // The box shows the name given; while none is, the game's stands and the box is empty.
    const std::string shown = model_.PlayerNameIsTheGames() ? std::string() : model_.PlayerName();
    if (edName.Text() != shown) {
        followingModel_ = true;
        edName.SetText(shown);
        followingModel_ = false;
    }
    if (LastRemoval && LastRemoval->first != model_.PlayerName())
        LastRemoval.reset();
    shpPrv.Invalidate();
    RefreshPreview();
    RefreshStatus();
    DescribeName();
}

void TfrmMain::DescribeName() {
    if (!AccessibilityLayerLoaded())
        return;
    const std::string name = model_.PlayerName();
    // Its text is its name, as a label's is: flat review reads the text, focus the name.
    std::string drawn = "Preview: ";
    std::vector<TTextRun> runs;
    for (const TSpokenPart& part : SpokenColoredParts(name)) {
        const int start = static_cast<int>(g_utf8_strlen(drawn.c_str(), -1));
        drawn += BytesToDisplay(part.text);
        if (part.colour >= 0) {
            const TClr& c = ColorTable[static_cast<std::size_t>(part.colour)];
            runs.push_back({start, static_cast<int>(g_utf8_strlen(drawn.c_str(), -1)), c.red,
                            c.green, c.blue});
        }
    }
    SetAccessibleName(shpPrv, drawn);
    SetAccessibleText(shpPrv, drawn, runs);
    // No tooltip over what is typed: the box's description gives its keys, and the shapes of
    // the glyphs it can only show as stand-ins.
    std::string description = "Ctrl+0 to Ctrl+8 insert the colour codes ^0 to ^8; Ctrl+Z undoes, "
                              "Ctrl+Shift+Z redoes; Ctrl+S saves to the config file";
    const std::string spoken = SpokenText(name);
    if (spoken != name)
        description = "Reads: " + spoken + ". " + description;
    // Set only when it changes, not on every key typed: a reader speaks it each time.
    SetAccessibleDescription(edName, BytesToDisplay(description));
}

void TfrmMain::FormShow() {
    RefreshStatus(); // PlayerName may hold the game's name while the box is empty
    stStatus.LayOutFromNowOn();
}

void TfrmMain::shpPrvPaint(TImage& canvas) {
    DrawColoredName(model_.Glyphs(), model_.PlayerName(), canvas);
}

void TfrmMain::InsertChar(int code) {
    if (code < 0)
        return;
    if (const char* why = NotInsertable(code)) {
        statusNote_ = why;
        RefreshStatus();
        return;
    }
    InsertAtCursor(std::string(1, static_cast<char>(code)));
}

void TfrmMain::clrMouseUp(int n) {
    InsertColorCode(n);
}

void TfrmMain::btnClearClick() {
    ClearName();
}

void TfrmMain::btnSaveCfgClick() {
    TSaveAsker asker;
    TSaveOperation save(model_, asker, watch_);
    ReportSaveOutcome(save.Save(model_.PlayerName(), {{"", model_.OAConfigFile()}}, false));
}

void TfrmMain::btnSaveSelClick() {
    if (model_.PlayerName().empty()) {
        ShowMessageBox("Player name error", "Cannot save an empty player name.", TMsgKind::Warning);
        return;
    }
    TfrmModSelect& window = dialogs_.ModSelect();
    // A name picked from the list is one step for Ctrl+Z, as any name the program sets.
    window.OnNamePicked = [this](const std::string& name) { model_.SetPlayerName(name); };
    window.ShowModal();
}

void TfrmMain::btnAboutClick() {
    dialogs_.About().ShowModal();
}

void TfrmMain::btnNameClick() {
    dialogs_.Cfg().ShowModal();
}

void TfrmMain::btnQuitClick() {
    Close();
}

void TfrmMain::btnAddToFavClick() {
    const std::string name = model_.PlayerName();
    if (name.empty()) {
        ShowMessageBox("Error", "Cannot add an empty name to favorites.", TMsgKind::Warning);
        return;
    }
    if (model_.HighlightFavorite(name)) {
        // The name as a player sees it, without its codes.
        const std::string seen = StripColorCodes(name);
        ShowMessageBox(
            "Favorites",
            (seen.find_first_not_of(' ') == std::string::npos ? std::string("This name") : seen) +
                " is already in your favorites.",
            TMsgKind::Information);
        return;
    }
    if (RoomForFavorite) {
        if (const TSettingsRoom room = RoomForFavorite(name); !room.fits) {
            ReportFavoriteTooLarge(model_.IniPath(), room.size);
            return;
        }
    }
    model_.AddFavorite(name);
    ShowMessageBox("Success", "Name added to favorites.", TMsgKind::Information);
}

void TfrmMain::btnFavClick() {
    dialogs_.Fav().ShowModal();
    edName.grab_focus();
    edName.SetCaret(model_.PlayerName().size());
}

void TfrmMain::RefreshPreview() {
    shpPrv.Repaint();
}

void TfrmMain::RefreshStatus() {
    const std::string name = model_.PlayerName();
    std::optional<std::size_t> saved;
    if (LastRemoval && LastRemoval->first == name)
        saved = LastRemoval->second;
    TStatusFacts facts;
    facts.size = NameStatusSize(name, saved);
    // What servers make of the name, drawn and in words without codes, when it is not as typed.
    if (const TServerName server = ServerShownName(name); !server.why.empty()) {
        facts.shown = server.shown;
        facts.server = server.shown.empty() ? "Servers: " + server.why
                                            : "Servers show: " + StripColorCodes(server.shown) +
                                                  " (" + server.why + ")";
        facts.why = server.why;
    }
    // Start-up always names a file; the game writes it at its first run.
    if (!model_.OAConfigFile().empty() && !ConfigFileExists(model_.OAConfigFile()))
        facts.game = "No config file yet: OpenArena writes it when it first runs, and Save to "
                     "Config can create it.";
    else if (const TModName& game = model_.StartName(model_.OAConfigFile()); game.readable)
        facts.game = GameNameNote(game, model_.OAConfigFile(), name);
    facts.message = statusNote_;
    stStatus.Show(facts);
}

void TfrmMain::edNamePopulatePopup(Gtk::Menu* menu) {
    AddUndoItems(*menu, edName);
    AddNameTools(*menu, edName, model_.Glyphs(),
                 [this](const TToolEdit& edit) { ApplyNameTool(edit); });
    AddConsoleCopy(*menu, edName, [this](const std::string& note) {
        statusNote_ = note;
        RefreshStatus();
    });
}

void TfrmMain::ApplyNameTool(const TToolEdit& edit) {
    if (edit.savedBytes)
        LastRemoval.emplace(edit.text, *edit.savedBytes);
    edName.SetText(edit.text);
    edName.select_region(static_cast<int>(CharIndexOfByte(edit.text, edit.selStart)),
                         static_cast<int>(CharIndexOfByte(edit.text, edit.selEnd)));
    RefreshStatus(); // also when the text stayed as it was
}

// The box takes the focus back from the button or the map that changed it, so typing and Ctrl+Z
// go on where the change was.
void TfrmMain::ClearName() {
    edName.SetText("");
    edName.grab_focus();
    edName.SetCaret(0);
}

void TfrmMain::InsertAtCursor(const std::string& s) {
    std::string text = edName.Text();
    const std::size_t at = std::min(edName.SelStart(), text.size());
    text.replace(at, std::min(edName.SelEnd(), text.size()) - at, s);
    // The box would keep what fits of it; it takes the insertion whole, as a paste, or refuses it.
    if (TEdit::DisplaySize(text) > TEdit::kMaxDisplayBytes) {
        edName.OnRefused(TInsertRefusal::TooLong);
        return;
    }
    edName.SetText(text);
    // A key on the map or a swatch inserts without the focus going to the box and back, which a
    // screen reader would announce each time, over what the status area says; otherwise the box
    // takes the focus, so typing goes on there.
    const Gtk::Widget* focus = get_focus();
    if (focus != &shpChars &&
        std::none_of(clr.begin(), clr.end(), [focus](const TSwatch& s) { return focus == &s; }))
        edName.grab_focus();
    edName.SetCaret(at + s.size());
}

void TfrmMain::InsertColorCode(int n) {
    InsertAtCursor("^" + std::to_string(n));
}

void TfrmMain::SetUpKeyboard() {
    AddShortcut(GDK_s, Gdk::CONTROL_MASK, [this] { btnSaveCfg.clicked(); });
    // Undo and redo reach the name box from every control of the window.
    AddShortcut(GDK_z, Gdk::CONTROL_MASK, [this] { edName.Undo(); });
    AddShortcut(GDK_z, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, [this] { edName.Redo(); });
    for (int n = 0; n <= 8; ++n) {
        AddShortcut(GDK_0 + n, Gdk::CONTROL_MASK, [this, n] { InsertColorCode(n); });
        AddShortcut(GDK_KP_0 + n, Gdk::CONTROL_MASK, [this, n] { InsertColorCode(n); });
    }
}

void TfrmMain::SetUpHints() {
    for (int n = 0; n < 9; ++n) {
        const std::string code = "^" + std::to_string(n);
        SetHint(clr[n], code + " " + ColorNames[n] + ": inserts " + code + " (Ctrl+" +
                            std::to_string(n) + ")");
    }
    SetHint(btnClear, "Empty the name box");
    SetHint(btnSaveCfg, [this] {
        return "Write the name into " + model_.OAConfigFile() + ", keeping the old file as " +
               FileNamePart(model_.OAConfigFile()) + ".bak (Ctrl+S)";
    });
    SetHint(btnSaveSel, [this] {
        return "Choose mods in " + model_.ModsBaseDir() +
               " and write the name into their q3config.cfg";
    });
    SetHint(btnAbout, "About Marlix");
    SetHint(btnName, "Choose the game config file to write, and where the settings live");
    SetHint(btnQuit,
            [this] { return "Close Marlix and write its settings to " + model_.IniPath(); });
    SetHint(btnAddToFav, "Add the name to the favorites");
    SetHint(btnFav, "Pick a name from the favorites");
}
