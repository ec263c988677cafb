// Every button and check box of every window has its own mnemonic letter, while its caption and
// accessible name stay the plain caption. Needs an X display.
#include "app/Startup.hpp"
#include "ui/UiTest.hpp"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <map>
#include <optional>

namespace {

// Checks the keyboard letters of the program's windows against a table and then uses a few of them
// as a player would. The first test looks up each table row's control, compares its letter,
// caption and accessible name, and counts the rows per window; it then walks the forms' own
// children, so a button missing from the table shows up as a count that differs. The second test
// sends real key presses. Both build TWindows before they fetch a form, and both reach a control's
// text through CaptionOf.
struct TMnemonic {
    const char* window;
    const char* control;
    const char* caption;
    char letter;
};

// The letters are lower case because they are compared directly with the label's key value. The
// number of rows for a window matters too: frmFav has three, so the test expects exactly three
// lettered controls there.
const TMnemonic kMnemonics[] = {
    {"frmMain", "btnClear", "Clear", 'c'},
    {"frmMain", "btnSaveCfg", "Save to Config", 's'},
    {"frmMain", "btnSaveSel", "Save Select", 'e'},
    {"frmMain", "btnAbout", "About", 'a'},
    {"frmMain", "btnName", "Config", 'o'},
    {"frmMain", "btnQuit", "Quit", 'q'},
    {"frmMain", "btnAddToFav", "Add to Fav", 'd'},
    {"frmMain", "btnFav", "Favorites", 'f'},
    {"frmFav", "btnSelect", "Select", 's'},
    {"frmFav", "btnRemove", "Remove", 'r'},
    {"frmFav", "btnCancel", "Cancel", 'c'},
    {"frmCfg", "btnOK", "OK", 'o'},
    {"frmCfg", "btnCancel", "Cancel", 'c'},
    {"frmCfg", "cbLocalCfg", "Save configuration to same directory as MARLIX", 's'},
    {"frmModSelect", "btnSave", "Save", 's'},
    {"frmModSelect", "btnSelectAllNone", "Select None", 'n'},
    {"frmModSelect", "btnCancel", "Cancel", 'c'},
    {"frmAbout", "btnOK", "Frag on!", 'f'},
};

// Searches depth first and returns the first label met, which may be the control itself. A button
// that holds a box with a picture and a label is thus searched down to that label. Null means that
// no label was found at any depth.
Gtk::Label* CaptionOf(Gtk::Widget& control) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&control))
        return label;
    if (auto* container = dynamic_cast<Gtk::Container*>(&control))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Label* label = CaptionOf(*child))
                return label;
    return nullptr;
}

TEST(Mnemonics, EachButtonAndCheckBoxHasItsOwnLetter) {
    UITEST_NEED_DISPLAY();
    std::optional<TWindows> windows;
    windows.emplace();
    std::map<std::string, TForm*> forms = {{"frmMain", &windows->main},
                                           {"frmFav", &FavWindow()},
                                           {"frmCfg", &CfgWindow()},
                                           {"frmModSelect", &ModSelectWindow()},
                                           {"frmAbout", &AboutWindow()}};
    std::map<std::string, int> listed;
    for (const TMnemonic& m : kMnemonics) {
        const std::string what = std::string(m.window) + "." + m.control;
        ++listed[m.window];
        // The window name in a row must be a key of forms: operator[] would add a null form for an
        // unknown name, and the call on it would crash.
        Gtk::Widget* control = uitest::FindChild(forms[m.window]->ClientArea(), m.control);
        ASSERT_NE(control, nullptr) << what;
        Gtk::Label* caption = CaptionOf(*control);
        ASSERT_NE(caption, nullptr) << what;
        // GDK's key values for ASCII letters equal their character codes, so 'c' can be compared
        // as a number.
        EXPECT_EQ(caption->get_mnemonic_keyval(), guint(m.letter)) << what;
        EXPECT_EQ(caption->get_text(), m.caption) << what;
        EXPECT_EQ(control->get_accessible()->get_name(), m.caption) << what;
    }
    // No button or check box is left without a letter, and no letter is used twice in a window.
    for (auto& [name, form] : forms) {
        std::map<guint, int> letters;
        int controls = 0;
        for (Gtk::Widget* child : form->ClientArea().get_children()) {
            // A check box passes this cast too, since Gtk::CheckButton derives from Gtk::Button.
            // btnBrowse has no letter and is tried with Alt+B in the next test.
            if (!dynamic_cast<Gtk::Button*>(child) || child->get_name() == "btnBrowse")
                continue;
            ++controls;
            Gtk::Label* caption = CaptionOf(*child);
            ASSERT_NE(caption, nullptr) << child->get_name();
            EXPECT_NE(caption->get_mnemonic_keyval(), guint(GDK_VoidSymbol)) << child->get_name();
            // The count is raised before it is compared: the first control with a letter gives 1,
            // a second one in the same window gives 2 and fails.
            EXPECT_EQ(++letters[caption->get_mnemonic_keyval()], 1) << child->get_name();
        }
        EXPECT_EQ(controls, listed[name]) << name;
    }
}

TEST(Mnemonics, AltWithTheLetterPressesTheButtonAndAltBBrowses) {
    UITEST_NEED_DISPLAY();
    std::optional<TWindows> windows;
    windows.emplace();
    TfrmFav& fav = FavWindow();
    uitest::ShowAndWait(fav);
    int pressed = 0;
    fav.btnRemove.signal_clicked().connect([&] { ++pressed; });
    uitest::SendKey(fav, GDK_r, GDK_MOD1_MASK);
    // A button pressed from the keyboard clicks once the key is up or shortly after.
    for (int i = 0; i < 100 && pressed == 0; ++i)
        uitest::Drain();
    EXPECT_EQ(pressed, 1);

    TfrmModSelect& mods = ModSelectWindow();
    // The handler is called directly, without showing the window. The caption goes from "Select
    // None" with the letter n to "Select All" with the letter a.
    mods.btnSelectAllNoneClick();
    EXPECT_EQ(mods.btnSelectAllNone.Caption(), "Select All");
    EXPECT_EQ(CaptionOf(mods.btnSelectAllNone)->get_mnemonic_keyval(), guint(GDK_a))
        << "the letter follows the caption";

    // The browse button's caption has no letter; Alt+B presses it all the same.
    TfrmCfg& cfg = CfgWindow();
    uitest::ShowAndWait(cfg);
    bool browsing = false;
    // The timer has to be in place before the key is sent, because SendKey does not return while
    // the chooser is open. It looks every 20 ms, and returning true keeps it running until it is
    // disconnected.
    sigc::connection answer = Glib::signal_timeout().connect(
        [&] {
            if (Gtk::FileChooserDialog* chooser = cfg.dlgOpen.Running()) {
                browsing = true;
                chooser->response(Gtk::RESPONSE_CANCEL);
            }
            return true;
        },
        20);
    uitest::SendKey(cfg, GDK_b, GDK_MOD1_MASK); // returns once the chooser is answered
    // The callback holds references to browsing and cfg, so it must not outlive this test.
    answer.disconnect();
    EXPECT_TRUE(browsing);
}

} // namespace
