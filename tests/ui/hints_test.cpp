// Every button and check box of every window: its own mnemonic letter, the plain caption as its
// text and accessible name, and a tooltip saying what it does, naming the file it writes; the
// swatches' and the character map's tooltips. Needs an X display.
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "ui/UiTest.hpp"
#include "widgets/Hints.hpp"
#include "widgets/Swatch.hpp"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <map>
#include <optional>

namespace {

// In hints, <cfg> stands for OAConfigFile, <ini> for IniPath, <mods> for the mods' base folder and
// <cwd> for the working folder. No letter: the control's tooltip only.
struct TMnemonic {
    // Key into the fixture's forms map, so it has to be one of the names SetUp puts there:
    // forms[...] would add a null pointer for an unknown one, which the test then dereferences.
    const char* window;
    const char* control;
    const char* caption;
    // Compared as it stands with the label's key value. For plain letters that value equals the
    // ASCII code, so 's' matches GDK_s; a capital here would be another key.
    char letter;
    // Null skips the tooltip check, as for cbLocalCfg, whose tooltip is there only once its window
    // is shown.
    const char* hint;
};

// The rows with a letter are also counted per window and compared with the controls found there,
// so a new captioned button or check box needs a row. For frmCfg that makes three: btnBrowse has
// letter 0 and is left out of both counts. The hints are those for a model with one mod listed.
const TMnemonic kMnemonics[] = {
    {"frmMain", "btnClear", "Clear", 'c', "Empty the name box"},
    {"frmMain", "btnSaveCfg", "Save to Config", 's',
     "Write the name into <cfg>, keeping the old file as q3config.cfg.bak (Ctrl+S)"},
    {"frmMain", "btnSaveSel", "Save Select", 'e',
     "Choose mods in <mods> and write the name into their q3config.cfg"},
    {"frmMain", "btnAbout", "About", 'a', "About Marlix"},
    {"frmMain", "btnName", "Config", 'o',
     "Choose the game config file to write, and where the settings live"},
    {"frmMain", "btnQuit", "Quit", 'q', "Close Marlix and write its settings to <ini>"},
    {"frmMain", "btnAddToFav", "Add to Fav", 'd', "Add the name to the favorites"},
    {"frmMain", "btnFav", "Favorites", 'f', "Pick a name from the favorites"},
    {"frmFav", "btnSelect", "Select", 's',
     "Make the highlighted name the player name (Enter, or a double click)"},
    {"frmFav", "btnRemove", "Remove", 'r', "Remove the highlighted name from the favorites"},
    {"frmFav", "btnCancel", "Cancel", 'c', "Close without changing the name (Escape)"},
    {"frmCfg", "btnOK", "OK", 'o',
     "Use this config file and the tick below (Enter). The tick makes or removes the file "
     "writeconfighere in this folder:\n<cwd>"},
    {"frmCfg", "btnCancel", "Cancel", 'c', "Close without changing anything (Escape)"},
    {"frmCfg", "cbLocalCfg", "Save configuration to same directory as MARLIX", 's', nullptr},
    {"frmModSelect", "btnSave", "Save", 's',
     "Write the name into the q3config.cfg of each ticked mod in <mods>, keeping each old file as "
     "q3config.cfg.bak (Enter)"},
    {"frmModSelect", "btnSelectAllNone", "Select None", 'n', "Clear every tick"},
    {"frmModSelect", "btnCancel", "Cancel", 'c', "Close without writing anything (Escape)"},
    {"frmAbout", "btnOK", "Frag on!", 'f', "Close this window (Escape)"},
    {"frmCfg", "btnBrowse", "...", 0, "Find the game config file (Alt+B)"},
};

// Works on its own copy of the hint, so the table keeps its placeholders. With the fixture's
// model, "settings to <ini>" becomes "settings to /home/p/.marlix/marlix.ini".
std::string Expand(std::string hint, const TModel& model) {
    const std::pair<std::string, std::string> places[] = {{"<cfg>", model.OAConfigFile()},
                                                          {"<ini>", model.IniPath()},
                                                          {"<mods>", model.ModsBaseDir()},
                                                          {"<cwd>", uitest::CurrentDir()}};
    // Each search starts again at the front, which also replaces a key that occurs twice. A value
    // must therefore not contain its own key, or the inner loop would never end.
    for (const auto& [key, value] : places)
        for (std::size_t at; (at = hint.find(key)) != std::string::npos;)
            hint.replace(at, key.size(), value);
    return hint;
}

// Searches depth first, starting with the control itself, and returns the first label it meets,
// however deeply the button nests it; null when there is none.
Gtk::Label* CaptionOf(Gtk::Widget& control) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&control))
        return label;
    if (auto* container = dynamic_cast<Gtk::Container*>(&control))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Label* label = CaptionOf(*child))
                return label;
    return nullptr;
}

// Sets the model's paths and mod list first, then builds the windows on it, so the expected hints
// can be worked out from the same model.
class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        model.SetOAConfigFile("/home/p/.openarena/baseoa/q3config.cfg");
        model.SetIniPath("/home/p/.marlix/marlix.ini");
        // One mod is enough for Mod Select's hints to speak of ticked mods and the mods' folder;
        // the first test empties the list later to get the other wording.
        model.SetModList({"baseoa"});
        windows.emplace(model, uitest::NoGames());
        forms = {{"frmMain", &windows->main},
                 {"frmFav", &windows->dialogs.Fav()},
                 {"frmCfg", &windows->dialogs.Cfg()},
                 {"frmModSelect", &windows->dialogs.ModSelect()},
                 {"frmAbout", &windows->dialogs.About()}};
    }

    // Declared before windows and so destroyed after them, since they go on using it.
    TModel model;
    // Optional, so that nothing is built until SetUp has checked for a display.
    std::optional<TWindows> windows;
    // Points into windows and owns nothing; valid as long as windows holds its value.
    std::map<std::string, TForm*> forms;
};

TEST_F(ControlsTest, EachButtonAndCheckBoxHasItsOwnLetterAndSaysWhatItDoes) {
    std::map<std::string, int> listed;
    for (const TMnemonic& m : kMnemonics) {
        const std::string what = std::string(m.window) + "." + m.control;
        Gtk::Widget* control = uitest::FindChild(forms[m.window]->ClientArea(), m.control);
        ASSERT_NE(control, nullptr) << what;
        if (m.hint) {
            EXPECT_EQ(HintAt(*control), Expand(m.hint, model)) << what;
        }
        if (!m.letter)
            continue;
        // Tallied here for the comparison with the controls really present, at the end of the
        // test.
        ++listed[m.window];
        Gtk::Label* caption = CaptionOf(*control);
        ASSERT_NE(caption, nullptr) << what;
        EXPECT_EQ(caption->get_mnemonic_keyval(), guint(m.letter)) << what;
        EXPECT_EQ(caption->get_text(), m.caption) << what;
        EXPECT_EQ(control->get_accessible()->get_name(), m.caption) << what;
    }
    // The tooltips name the files of the moment.
    model.SetOAConfigFile("/elsewhere/mod/q3config.cfg");
    EXPECT_EQ(HintAt(windows->main.btnSaveCfg),
              "Write the name into /elsewhere/mod/q3config.cfg, keeping the old file as "
              "q3config.cfg.bak (Ctrl+S)");
    // With no mods listed, Save writes the one configured file, and its hint has to change with
    // that.
    model.SetModList({});
    EXPECT_EQ(HintAt(windows->dialogs.ModSelect().btnSave),
              "Write the name into /elsewhere/mod/q3config.cfg (Enter)");
    windows->dialogs.ModSelect().btnSelectAllNoneClick();
    EXPECT_EQ(HintAt(windows->dialogs.ModSelect().btnSelectAllNone), "Tick every mod");

    // No button or check box is left without a letter, and no letter is used twice in a window.
    for (auto& [name, form] : forms) {
        std::map<guint, int> letters;
        int controls = 0;
        // Looks at direct children only. Check boxes pass the button test too, because
        // Gtk::CheckButton derives from Gtk::Button.
        for (Gtk::Widget* child : form->ClientArea().get_children()) {
            // The swatches have no caption: Ctrl+0 .. Ctrl+8 are their keys.
            if (!dynamic_cast<Gtk::Button*>(child) || child->get_name() == "btnBrowse" ||
                dynamic_cast<TSwatch*>(child))
                continue;
            ++controls;
            Gtk::Label* caption = CaptionOf(*child);
            ASSERT_NE(caption, nullptr) << child->get_name();
            // GDK_VoidSymbol is what a label reports when it has no mnemonic.
            EXPECT_NE(caption->get_mnemonic_keyval(), guint(GDK_VoidSymbol)) << child->get_name();
            // The count is raised before it is compared, so the second control with the same
            // letter gives 2 and is the one named in the failure.
            EXPECT_EQ(++letters[caption->get_mnemonic_keyval()], 1) << child->get_name();
            // The check box's tooltip comes with each showing of its window.
            if (!dynamic_cast<Gtk::CheckButton*>(child)) {
                EXPECT_TRUE(child->get_has_tooltip()) << child->get_name();
            }
        }
        // Fails both for a control that has no row in the table and for a window with fewer
        // controls than rows.
        EXPECT_EQ(controls, listed[name]) << name;
    }
}

TEST_F(ControlsTest, SwatchesNameTheirCodeAndColourAndTheMapTheCodeAndCharacter) {
    const char* const swatches[] = {
        "^0 black: inserts ^0 (Ctrl+0)",   "^1 red: inserts ^1 (Ctrl+1)",
        "^2 green: inserts ^2 (Ctrl+2)",   "^3 yellow: inserts ^3 (Ctrl+3)",
        "^4 blue: inserts ^4 (Ctrl+4)",    "^5 cyan: inserts ^5 (Ctrl+5)",
        "^6 magenta: inserts ^6 (Ctrl+6)", "^7 white: inserts ^7 (Ctrl+7)",
        "^8 orange: inserts ^8 (Ctrl+8)"};
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(HintAt(windows->main.clr[n]), swatches[n]) << n;

    // A point in the map's own pixels and the tooltip expected there.
    struct TCell {
        int x, y;
        const char* hint;
    };
    // Cells are 16 pixels square, 16 to a row, so the code is row * 16 + column: (24, 72) is
    // column 1, row 4, hence 65, and the last pixel, (255, 127), is column 15, row 7, hence 127.
    // Points on a cell's edges check the rounding.
    const TCell cells[] = {
        {16 + 8, 64 + 8, "Code 65: A"}, // column 1, row 4
        {0, 0, "Code 0: cannot be part of a name"},
        {10 * 16 + 15, 15, "Code 10: cannot be part of a name"},
        {13 * 16, 0, "Code 13: cannot be part of a name"},
        {0, 32, "Code 32: a blank"},
        {16 * 16 - 1, 8 * 16 - 1, "Code 127: \x7f"},
        {2 * 16, 0, "Code 2: \x02"},
        {14 * 16 + 3, 5 * 16 + 3, "Code 94: ^"},
        {16 * 16, 0, ""}, // past the map: no tooltip
        {-1, 5, ""},
    };
    for (const TCell& c : cells)
        EXPECT_EQ(HintAt(windows->main.shpChars, c.x, c.y), c.hint) << c.x << ", " << c.y;
    EXPECT_TRUE(windows->main.shpChars.get_has_tooltip());
}

TEST(ControlsKeys, AltWithTheLetterPressesTheButtonAndAltBBrowses) {
    UITEST_NEED_DISPLAY();
    TModel model;
    std::optional<TWindows> windows;
    windows.emplace(model, uitest::NoGames());
    TfrmFav& fav = windows->dialogs.Fav();
    uitest::ShowAndWait(fav);
    int pressed = 0;
    fav.btnRemove.signal_clicked().connect([&] { ++pressed; });
    uitest::SendKey(fav, GDK_r, GDK_MOD1_MASK);
    // A button pressed from the keyboard clicks once the key is up or shortly after.
    for (int i = 0; i < 100 && pressed == 0; ++i)
        uitest::Drain();
    EXPECT_EQ(pressed, 1);

    TfrmModSelect& mods = windows->dialogs.ModSelect();
    // The first click may lead to either caption, so the test reads which one it got and expects
    // the other after the second click.
    mods.btnSelectAllNoneClick();
    const bool all = mods.btnSelectAllNone.Caption() == "Select All";
    EXPECT_EQ(CaptionOf(mods.btnSelectAllNone)->get_mnemonic_keyval(), guint(all ? GDK_a : GDK_n))
        << "the letter follows the caption";
    mods.btnSelectAllNoneClick();
    EXPECT_EQ(CaptionOf(mods.btnSelectAllNone)->get_mnemonic_keyval(), guint(all ? GDK_n : GDK_a));

    // The browse button's caption has no letter; Alt+B presses it all the same.
    TfrmCfg& cfg = windows->dialogs.Cfg();
    uitest::ShowAndWait(cfg);
    bool browsing = false;
    // SendKey does not return while the chooser is open, so the answer has to come from a timer
    // set up beforehand, which runs in the chooser's own loop.
    sigc::connection answer = Glib::signal_timeout().connect(
        [&] {
            if (Gtk::FileChooserDialog* chooser = cfg.dlgOpen.Running()) {
                browsing = true;
                chooser->response(Gtk::RESPONSE_CANCEL);
            }
            // Keeps the timer going, as the chooser may not be open yet at the first tick.
            return true;
        },
        20);
    uitest::SendKey(cfg, GDK_b, GDK_MOD1_MASK); // returns once the chooser is answered
    // The timer's function refers to local variables, so it must be gone before the test returns.
    answer.disconnect();
    EXPECT_TRUE(browsing);
}

} // namespace
