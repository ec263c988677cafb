// Dialogs and message boxes belong to the window that opens them, and the keys that close or
// confirm each dialog. Needs an X display and a temporary folder.
#include "common/uCommon.hpp"
#include "model/Model.hpp"
#include "support/MessageRecorder.hpp"
#include "support/TempDir.hpp"
#include "ui/GameWatch.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/Edit.hpp"
#include "widgets/Form.hpp"
#include "widgets/MessageBox.hpp"

#include <algorithm>
#include <fstream>
#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>
#include <optional>

namespace {

// A small form with one control of each kind the key tests need: an edit box, two push buttons and
// a check box. It serves both as owner and as dialog.
class TProbeForm : public TForm {
  public:
    TProbeForm(int width, int height)
        : TForm("frmProbe", "Probe", width, height, TBorder::Fixed), btnOK("OK"), btnOther("Other"),
          cbTick("Tick") {
        Place(edText, 0, 0, 100, 24);
        Place(btnOK, 0, 30, 60, 30);
        Place(btnOther, 70, 30, 60, 30);
        Place(cbTick, 0, 70, 60, 20);
        // Each click adds its word and a space, so the text shows order and number as well: a key
        // that pressed both buttons would leave "OK Other " and a double press "OK OK ".
        btnOK.signal_clicked().connect([this] { clicked += "OK "; });
        btnOther.signal_clicked().connect([this] { clicked += "Other "; });
    }
    TEdit edText;
    TButton btnOK;
    TButton btnOther;
    TCheckBox cbTick;
    std::string clicked;
};

// What is noted about a window while it is up, so that it can be compared after the window has
// closed.
struct TDialogFacts {
    Gtk::Window* transientFor;
    Gdk::WindowTypeHint type;
    bool skipTaskbar;
    int x, y;
};

TDialogFacts FactsOf(Gtk::Window& w) {
    TDialogFacts f{w.get_transient_for(), w.get_type_hint(), w.get_skip_taskbar_hint(), 0, 0};
    w.get_position(f.x, f.y);
    return f;
}

TEST(DialogTest, ModalFormsAndMessageBoxesAreDialogsOfTheirOpener) {
    UITEST_NEED_DISPLAY();
    TProbeForm owner(300, 200); // the first form made: the main window
    // Turns off automatic placing so that the move below decides where the window goes.
    owner.set_position(Gtk::WIN_POS_NONE);
    owner.move(20, 30);
    uitest::ShowAndWait(owner);
    int ownerX = 0, ownerY = 0;
    // The position is read back instead of assuming 20, 30, because a window manager may put the
    // window elsewhere.
    owner.get_position(ownerX, ownerY);

    TProbeForm dialog(100, 80);
    // These stay empty if the code that fills them never ran, which the ASSERT_TRUE checks further
    // down catch before the values are used.
    std::optional<TDialogFacts> ofDialog, ofBox;
    // ShowModal does not return until the dialog closes, so the second function does its checks
    // from inside that wait and has to close the dialog itself.
    ASSERT_TRUE(uitest::LoopEnds(
        dialog, [&] { dialog.ShowModal(); },
        [&] {
            uitest::Drain();
            ofDialog = FactsOf(dialog);
            EXPECT_EQ(ModalParent(), &dialog);
            // A box opened now answers to the dialog, not to the main window.
            Glib::signal_idle().connect_once([&] {
                // Queued before the box is opened, because PresentMessageBox waits for an answer.
                // This code runs during that wait, finds the box among the open windows and
                // answers it.
                uitest::Drain();
                for (Gtk::Window* top : Gtk::Window::list_toplevels())
                    if (auto* box = dynamic_cast<Gtk::MessageDialog*>(top)) {
                        ofBox = FactsOf(*box);
                        box->response(0);
                    }
            });
            PresentMessageBox("Caption", "Text", TMsgKind::Information, {"OK"});
            dialog.Close();
        }));
    // With the dialog closed, the next box belongs to the main window again.
    EXPECT_EQ(ModalParent(), &owner);

    ASSERT_TRUE(ofDialog);
    EXPECT_EQ(ofDialog->transientFor, &owner);
    EXPECT_EQ(ofDialog->type, Gdk::WINDOW_TYPE_HINT_DIALOG);
    EXPECT_TRUE(ofDialog->skipTaskbar);
    // Centred on the main window, wherever that is.
    const Gtk::Allocation client = dialog.get_allocation();
    // Half of the space left over goes on each side. For a dialog 100 by 80 on the 300 by 200
    // owner that is 100 to the right of and 60 below the owner's corner.
    EXPECT_EQ(ofDialog->x, ownerX + (300 - client.get_width()) / 2);
    EXPECT_EQ(ofDialog->y, ownerY + (200 - client.get_height()) / 2);
    ASSERT_TRUE(ofBox);
    EXPECT_EQ(ofBox->transientFor, &dialog);
    EXPECT_EQ(ofBox->type, Gdk::WINDOW_TYPE_HINT_DIALOG);
    EXPECT_TRUE(ofBox->skipTaskbar);

    // With the main window hidden (a box at start-up) a dialog stands on its own.
    owner.hide();
    std::optional<TDialogFacts> alone;
    // The same dialog is shown a second time, so an owner kept from the first showing would turn
    // up here.
    ASSERT_TRUE(uitest::LoopEnds(
        dialog, [&] { dialog.ShowModal(); },
        [&] {
            uitest::Drain();
            alone = FactsOf(dialog);
            dialog.Close();
        }));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->transientFor, nullptr);
    EXPECT_FALSE(alone->skipTaskbar);
    // With no owner to centre on, the screen is used: on one 1280 wide, the 100 wide dialog stands
    // at 590.
    EXPECT_EQ(alone->x, (dialog.get_screen()->get_width() - 100) / 2);
}

// The first answer is the affirmative one: it stands on the right, with the focus, and Enter
// gives it.
TEST(DialogTest, AQuestionPutsItsAffirmativeButtonOnTheRight) {
    UITEST_NEED_DISPLAY();
    std::vector<std::pair<int, std::string>> shown; // x, caption
    bool focused = false;
    // Must be queued before the question is opened, since the call that opens it returns only with
    // the answer.
    Glib::signal_idle().connect_once([&] {
        uitest::Drain();
        for (Gtk::Window* top : Gtk::Window::list_toplevels())
            if (auto* box = dynamic_cast<Gtk::MessageDialog*>(top)) {
                for (Gtk::Widget* child : box->get_action_area()->get_children())
                    if (auto* button = dynamic_cast<Gtk::Button*>(child)) {
                        shown.emplace_back(button->get_allocation().get_x(), button->get_label());
                        // The underscore marks the letter used with Alt and is part of the label
                        // text, so it has to be in the comparison.
                        focused =
                            focused || (button->is_focus() && button->get_label() == "_Save now");
                    }
                // Enter goes to the box and not to a chosen button, so the 0 returned below shows
                // which button Enter reaches by default.
                uitest::SendKey(*box, GDK_Return);
            }
    });
    EXPECT_EQ(PresentMessageBox("Caption", "Text", TMsgKind::Warning, {"Save now", "Cancel"}), 0);
    // Pairs sort by their first part, the x position, which gives the order on screen whatever
    // order the container lists its children in.
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].second, "_Cancel");
    EXPECT_EQ(shown[1].second, "_Save now");
    EXPECT_TRUE(focused);
}

// Every answer has a mnemonic, the first letter no earlier answer took, which gives that answer.
TEST(DialogTest, EachAnswerHasAMnemonic) {
    UITEST_NEED_DISPLAY();
    // In the third case "Save all" takes S, "Save one" finds S taken and gets a, and "Stop" finds
    // S taken and gets t. In the last case the caller's own underscore in "Keep _both" is kept.
    const struct {
        std::vector<std::string> buttons;
        std::vector<std::string> labels; // left to right
        guint key;
        int answer;
    } cases[] = {
        {{"Yes", "No", "Cancel"}, {"_Cancel", "_No", "_Yes"}, GDK_n, 1},
        {{"Save now", "Cancel"}, {"_Cancel", "_Save now"}, GDK_c, 1},
        {{"Save all", "Save one", "Stop"}, {"S_top", "S_ave one", "_Save all"}, GDK_a, 1},
        {{"Keep _both", "Cancel"}, {"_Cancel", "Keep _both"}, GDK_b, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> shown;
        // A new handler is queued for each case, as connect_once runs it a single time. It uses
        // shown and c from this round, which stay alive because the call below waits for the
        // answer.
        Glib::signal_idle().connect_once([&] {
            uitest::Drain();
            for (Gtk::Window* top : Gtk::Window::list_toplevels())
                if (auto* box = dynamic_cast<Gtk::MessageDialog*>(top)) {
                    Gtk::Button* marked = nullptr;
                    for (Gtk::Widget* child : box->get_action_area()->get_children())
                        if (auto* button = dynamic_cast<Gtk::Button*>(child)) {
                            shown.emplace_back(button->get_allocation().get_x(),
                                               button->get_label());
                            const std::string text = button->get_label();
                            const std::size_t mark = text.find('_');
                            if (button->get_use_underline() && mark + 1 < text.size() &&
                                gdk_keyval_to_lower(gdk_unicode_to_keyval(
                                    static_cast<unsigned char>(text[mark + 1]))) == c.key)
                                marked = button;
                        }
                    // What Alt with the letter does: the button under it activates.
                    if (marked)
                        marked->clicked();
                    else
                        uitest::SendKey(*box, GDK_Escape); // the last answer, not a hang
                }
        });
        EXPECT_EQ(PresentMessageBox("Caption", "Text", TMsgKind::Warning, c.buttons), c.answer)
            << c.buttons[0];
        // Answers are given with the affirmative one first but stand on screen with it last, so
        // the labels are put in left-to-right order before comparing.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> labels;
        for (const auto& s : shown)
            labels.push_back(s.second);
        EXPECT_EQ(labels, c.labels);
    }
}

// A push button with the focus keeps Enter for itself; from the edit box or the check box Enter
// goes to the default button. With Ctrl held it presses nothing.
TEST(DialogTest, EnterClicksTheDefaultButtonUnlessAnotherPushButtonHasTheFocus) {
    UITEST_NEED_DISPLAY();
    struct TCase {
        const char* what;
        int focus; // 0 edit box, 1 OK, 2 Other, 3 check box
        guint keyval, state;
        const char* clicked;
    };
    const TCase cases[] = {
        {"Enter in the edit box", 0, GDK_Return, 0, "OK "},
        {"keypad Enter in the edit box", 0, GDK_KP_Enter, 0, "OK "},
        {"Enter on the check box", 3, GDK_Return, 0, "OK "},
        {"Enter on the default button", 1, GDK_Return, 0, "OK "},
        {"Enter on another button presses that one", 2, GDK_Return, 0, "Other "},
        {"Ctrl+Enter", 0, GDK_Return, GDK_CONTROL_MASK, ""},
    };
    for (const TCase& c : cases) {
        // A fresh form for each case, so neither the recorded clicks nor the focus carry over from
        // the one before.
        TProbeForm form(200, 100);
        form.SetDefaultButton(form.btnOK);
        uitest::ShowAndWait(form);
        // The order must match the numbers in TCase::focus.
        Gtk::Widget* focus[] = {&form.edText, &form.btnOK, &form.btnOther, &form.cbTick};
        focus[c.focus]->grab_focus();
        uitest::SendKey(form, c.keyval, c.state);
        // A button pressed from the keyboard clicks once the key is up or shortly after.
        for (int i = 0; i < 100 && form.clicked.empty() && *c.clicked; ++i)
            uitest::Drain();
        EXPECT_EQ(form.clicked, c.clicked) << c.what;
    }
}

// The four dialogs, each opened as the main window opens it.
class DialogKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        model.SetPlayerName("typed");
        model.SetOAConfigFile(temp.Write("baseoa/q3config.cfg", "seta name \"old\"\n"));
        model.SetModList({});
        model.SetLocalConfig(false);
        // The dialogs are made here and not as plain members, so that the display check comes
        // first and the model is already filled when they are built.
        about.emplace();
        fav.emplace(model);
        cfg.emplace(model);
        mods.emplace(model, watch);
    }

    // Shows the dialog modally, presses a key once it is up, and reports whether that closed it.
    bool KeyCloses(TForm& dialog, guint keyval, const std::function<void()>& before = {}) {
        // Starts as true so that a dialog whose loop never got as far as the key counts as not
        // closed.
        bool open = true;
        const bool ended = uitest::LoopEnds(
            dialog, [&] { dialog.ShowModal(); },
            [&] {
                uitest::Drain();
                if (before)
                    before();
                uitest::SendKey(dialog, keyval);
                // Closing can take several rounds of the event loop; this stops as soon as the
                // dialog is gone and gives up after 20.
                for (int i = 0; i < 20 && dialog.get_visible(); ++i)
                    uitest::Drain();
                // Has to be read before the hide below, which would make a dialog that ignored the
                // key look closed. The hide is there so that ShowModal returns in that case too.
                open = dialog.get_visible();
                dialog.hide();
            });
        return ended && !open;
    }

    // The dialogs are declared after the model and the watch they are built with, and so are
    // destroyed before them.
    TModel model;
    TGameWatch watch{uitest::NoGames()};
    TTempDir temp;
    TMessageRecorder boxes;
    std::optional<TfrmAbout> about;
    std::optional<TfrmFav> fav;
    std::optional<TfrmCfg> cfg;
    std::optional<TfrmModSelect> mods;
};

TEST_F(DialogKeys, EscapeClosesEachDialogAsItsCancelDoes) {
    // Without a favourite in the list, Escape could not pick one by mistake and the check on the
    // player name would prove nothing.
    model.AddFavorite("^1Fav");
    EXPECT_TRUE(KeyCloses(*about, GDK_Escape));
    EXPECT_TRUE(KeyCloses(*fav, GDK_Escape));
    // The path and the check box are both changed before the key is pressed, so the checks below
    // show that Escape throws edits away.
    EXPECT_TRUE(KeyCloses(*cfg, GDK_Escape, [&] {
        cfg->edFile.SetText((temp / "baseoa"));
        cfg->cbLocalCfg.SetChecked(true);
    }));
    EXPECT_TRUE(KeyCloses(*mods, GDK_Escape));
    // Nothing was picked, stored or saved.
    EXPECT_EQ(model.PlayerName(), "typed");
    EXPECT_EQ(model.OAConfigFile(), (temp / "baseoa/q3config.cfg"));
    EXPECT_FALSE(model.LocalConfig());
    EXPECT_EQ(TTempDir::Read(temp / "baseoa/q3config.cfg"), "seta name \"old\"\n");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DialogKeys, EnterPressesEachDialogsMainButton) {
    model.AddFavorite("^1Fav");
    model.AddFavorite("^2Other");
    // The focus is put in the list because a tree view has its own use for Enter; the key must
    // still press Select. No row is chosen by hand, so the first favourite is the one taken.
    EXPECT_TRUE(KeyCloses(*fav, GDK_Return, [&] { fav->sgNames.View().grab_focus(); }));
    EXPECT_EQ(model.PlayerName(), "^1Fav");

    const std::string other = temp.Write("other/baseoa/q3config.cfg", "seta name \"x\"\n");
    EXPECT_TRUE(KeyCloses(*cfg, GDK_Return, [&] {
        cfg->edFile.SetText(other);
        cfg->edFile.grab_focus();
    }));
    EXPECT_EQ(model.OAConfigFile(), other);

    // Relies on the two steps before it: the name written is the favourite picked first, and the
    // file is the one confirmed in the Configuration window.
    EXPECT_TRUE(KeyCloses(*mods, GDK_Return, [&] { mods->clbMods.View().grab_focus(); }));
    EXPECT_EQ(TTempDir::Read(temp / "other/baseoa/q3config.cfg"), "seta name \"^1Fav\"\n");
}

TEST_F(DialogKeys, DoubleClickOnAFavouriteSelectsIt) {
    model.AddFavorite("^1First");
    model.AddFavorite("^2Second");
    bool closed = false;
    ASSERT_TRUE(uitest::LoopEnds(
        *fav, [&] { fav->ShowModal(); },
        [&] {
            uitest::Drain();
            Gtk::TreeView& view = fav->sgNames.View();
            Gdk::Rectangle row;
            // Tree paths count from 0, so "1" is the second row. The area is given in the
            // coordinates of the view's inner window, which is why the events below name that
            // window.
            view.get_background_area(Gtk::TreePath("1"), *view.get_column(0), row);
            const double x = row.get_x() + 10, y = row.get_y() + row.get_height() / 2.0;
            // The order GTK delivers for a double click: the second press arrives as an ordinary
            // press and then once more as a double press, before the last release.
            for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS,
                                      GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
                GdkEvent* event = gdk_event_new(type);
                // gdk_event_free releases the event's window, so the event needs a reference of
                // its own; without it the view's window would lose one with each event.
                event->button.window = GDK_WINDOW(g_object_ref(view.get_bin_window()->gobj()));
                event->button.send_event = TRUE;
                event->button.time = GDK_CURRENT_TIME;
                event->button.x = x;
                event->button.y = y;
                event->button.button = 1;
                gtk_main_do_event(event);
                gdk_event_free(event);
            }
            uitest::Drain();
            // Noted before the hide, which is there to end ShowModal if the double click did not.
            closed = !fav->get_visible();
            fav->hide();
        }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(model.PlayerName(), "^2Second");
}

} // namespace

namespace {

// Runs the toolkit until done() or about five seconds have passed.
bool Settles(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        uitest::Drain();
    }
    // One more look, for a change that came with the last round.
    return done();
}

TEST(ConfigWindow, TheChooserOpensOnTheConfigFileWithHiddenFilesShown) {
    UITEST_NEED_DISPLAY();
    TTempDir home;
    const std::string current = home.Write(".openarena/baseoa/q3config.cfg", "");
    const std::string other = home.Write(".openarena/modA/q3config.cfg", "");
    const std::string autoexec = home.Write(".openarena/modB/autoexec.cfg", "");
    struct TCase {
        const char* what;
        std::string configFile, typed, folder, selected, filter;
    };
    // Each case gives the file in use, the text typed, and the folder, file and filter expected.
    // The typed file wins if it exists, then the file in use, then the nearest folder that does:
    // .openarena/gone is missing, so the chooser opens on .openarena.
    const TCase cases[] = {
        {"the file in use", current, current, home / ".openarena/baseoa", current,
         "OA config file"},
        {"the file typed", current, other, home / ".openarena/modA", other, "OA config file"},
        {"a typed file that is not there: the file in use", current, home / "nothere.cfg",
         home / ".openarena/baseoa", current, "OA config file"},
        {"a file the first filter hides", current, autoexec, home / ".openarena/modB", autoexec,
         "Any file"},
        {"no file at all: the nearest folder", home / ".openarena/gone/q3config.cfg", "",
         home / ".openarena", "", "OA config file"},
    };
    TModel model;
    for (const TCase& c : cases) {
        model.SetOAConfigFile(c.configFile);
        TfrmCfg cfg(model);
        cfg.show();
        cfg.edFile.SetText(c.typed);
        bool answered = false;
        // btnBrowseClick waits until the chooser is answered, so a timer set up beforehand does
        // the checks from inside that wait. It looks every 20 milliseconds until the chooser is
        // running.
        sigc::connection answer = Glib::signal_timeout().connect(
            [&] {
                Gtk::FileChooserDialog* chooser = cfg.dlgOpen.Running();
                if (!chooser || answered)
                    return true;
                // Set before the checks, so that a later tick does not repeat them while the
                // chooser is closing.
                answered = true;
                EXPECT_TRUE(chooser->get_show_hidden()) << c.what;
                // The chooser loads its folder in the background, so folder and file are waited
                // for and not read once.
                EXPECT_TRUE(Settles([&] { return chooser->get_current_folder() == c.folder; }))
                    << c.what << ": " << chooser->get_current_folder();
                // The last case expects no file to be selected, so there is nothing to wait for.
                if (!c.selected.empty()) {
                    EXPECT_TRUE(Settles([&] { return chooser->get_filename() == c.selected; }))
                        << c.what << ": " << chooser->get_filename();
                }
                const Gtk::FileFilter* filter = chooser->get_filter();
                EXPECT_EQ(filter ? filter->get_name() : "", c.filter) << c.what;
                chooser->response(Gtk::RESPONSE_CANCEL);
                return true;
            },
            20);
        cfg.btnBrowseClick();
        // The handler refers to variables of this round of the loop and must not run after they
        // are gone.
        answer.disconnect();
        EXPECT_TRUE(answered) << c.what;
    }
}

TEST(ConfigWindow, ThePathBoxGrowsWithTheWindowAndBrowseStaysAtItsEnd) {
    UITEST_NEED_DISPLAY();
    TModel model;
    TfrmCfg cfg(model);
    uitest::ShowAndWait(cfg);
    EXPECT_EQ(cfg.edFile.get_allocation().get_width(), 432);
    EXPECT_EQ(cfg.btnBrowse.get_allocation().get_x(), 448);
    cfg.resize(700, 161);
    // A resize is a request that takes effect in a later round of the event loop, so the new width
    // is waited for before anything is measured.
    EXPECT_TRUE(Settles([&] { return cfg.ClientArea().get_allocation().get_width() == 700; }));
    EXPECT_EQ(cfg.edFile.get_allocation().get_x(), 8);
    // The window gains 700 - 494 = 206. The path box takes all of it and Browse moves by as much,
    // so the gap of 8 stays: 8 + 638 = 646, and Browse starts at 654.
    EXPECT_EQ(cfg.edFile.get_allocation().get_width(), 432 + 206);
    EXPECT_EQ(cfg.btnBrowse.get_allocation().get_x(), 448 + 206);
    EXPECT_EQ(cfg.btnBrowse.get_allocation().get_width(), 40);
    EXPECT_EQ(cfg.btnOK.get_allocation().get_x(), 96) << "the other controls keep their places";
    // And back.
    cfg.resize(494, 161);
    // Shrinking is tested as well because a box that has grown could hold the window at its larger
    // size.
    EXPECT_TRUE(Settles([&] { return cfg.ClientArea().get_allocation().get_width() == 494; }));
    EXPECT_EQ(cfg.edFile.get_allocation().get_width(), 432);
    EXPECT_EQ(cfg.btnBrowse.get_allocation().get_x(), 448);
}

} // namespace
