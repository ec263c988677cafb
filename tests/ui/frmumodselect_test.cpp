// The mod selection window against real widgets: what a showing sets, the toggle, Save building
// SelectedMods and running the batch while the window is open, Cancel.
// Needs an X display (./test runs ctest under Xvfb) and a temporary game folder.
#include "common/MessageBoxes.hpp"
#include "model/Model.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/RowPixels.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuModSelect.hpp"

#include <cstdio>
#include <functional>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/settings.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kOriginal = "seta name \"Old\"\n";

class ModSelectWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        for (const char* mod : {"baseoa", "modA", "modB"})
            game.Write(std::string(".openarena/") + mod + "/q3config.cfg", kOriginal);
        model.SetOAConfigFile(game / ".openarena/baseoa/q3config.cfg");
        model.SetModList({"baseoa", "modA", "modB"});
        model.SetSelectedMods({"untouched"});
        model.SetPlayerName("^1New");
        window = std::make_unique<TfrmModSelect>(model, watch);
    }

    std::vector<bool> Ticks() {
        std::vector<bool> ticks;
        for (int i = 0; i < window->clbMods.Count(); ++i)
            ticks.push_back(window->clbMods.Checked(i));
        return ticks;
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (int i = 0; i < window->clbMods.Count(); ++i)
            entries.push_back(window->clbMods.Item(i));
        return entries;
    }
    // Thirty mods m00 to m29, each config holding kOriginal, as the model's list.
    TStringList ThirtyMods() {
        TStringList mods;
        for (int i = 0; i < 30; ++i) {
            char mod[8];
            std::snprintf(mod, sizeof mod, "m%02d", i);
            game.Write(std::string(".openarena/") + mod + "/q3config.cfg", kOriginal);
            mods.push_back(mod);
        }
        model.SetModList(mods);
        return mods;
    }
    std::string ToggleCaption() { return window->btnSelectAllNone.get_accessible()->get_name(); }
    // The rows as the view has them, each its entry's text (column 1) and tick (column 0).
    struct TShownRow {
        std::string text;
        bool ticked;
        bool operator==(const TShownRow& other) const {
            return text == other.text && ticked == other.ticked;
        }
    };
    std::vector<TShownRow> ShownRows() {
        std::vector<TShownRow> rows;
        GtkTreeModel* shown = gtk_tree_view_get_model(window->clbMods.View().gobj());
        GtkTreeIter iter;
        for (bool more = gtk_tree_model_get_iter_first(shown, &iter); more;
             more = gtk_tree_model_iter_next(shown, &iter)) {
            gboolean ticked = FALSE;
            gchar* text = nullptr;
            gtk_tree_model_get(shown, &iter, 0, &ticked, 1, &text, -1);
            rows.push_back({text ? text : "", ticked != FALSE});
            g_free(text);
        }
        return rows;
    }
    static std::vector<TShownRow> RowsOf(const TStringList& mods, bool ticked) {
        std::vector<TShownRow> rows;
        for (const std::string& mod : mods)
            rows.push_back({mod, ticked});
        return rows;
    }
    // Runs the main loop until the list's rows have caught up with its entries and ticks.
    void Follow() {
        for (int turn = 0; turn < 1000000 && window->clbMods.Following(); ++turn)
            Glib::MainContext::get_default()->iteration(false);
    }
    // And until nothing is left to do, the names read.
    static void Settle() {
        for (int turn = 0; turn < 1000000 && Glib::MainContext::get_default()->iteration(false);
             ++turn) {
        }
    }
    std::string FileOf(const char* mod) {
        return TTempDir::Read(game / (std::string(".openarena/") + mod + "/q3config.cfg"));
    }
    // Sets the ticks as the user does: the space bar on each entry that has to change.
    void TickByHand(const std::vector<bool>& ticks) {
        Gtk::TreeView& view = window->clbMods.View();
        view.grab_focus();
        for (int i = 0; i < static_cast<int>(ticks.size()); ++i) {
            if (window->clbMods.Checked(i) == ticks[i])
                continue;
            Gtk::TreeModel::Path path;
            path.push_back(i);
            view.set_cursor(path);
            uitest::SendKey(*window, GDK_space);
        }
        ASSERT_EQ(Ticks(), ticks);
    }

    TModel model;
    TGameWatch watch{uitest::NoGames()};
    TTempDir game;
    std::unique_ptr<TfrmModSelect> window;
};

TEST_F(ModSelectWindow, ShowingListsTheModsAllTicked) {
    window->show();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"baseoa", "modA", "modB"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ToggleCaption(), "Select None");
    EXPECT_TRUE(window->btnSelectAllNone.is_sensitive());

    // A showing after the toggle and a change of ModList starts afresh.
    window->btnSelectAllNoneClick();
    window->hide();
    model.SetModList({"modB"});
    window->show();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"modB"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{true}));
    EXPECT_EQ(ToggleCaption(), "Select None");
}

// With thousands of mods the list is up before their names are read; the names follow while the
// main loop runs, the rows scrolled into view before the ones still above them in the list.
TEST_F(ModSelectWindow, ManyModsShowBeforeTheirNamesAreReadAndTheNamesFollow) {
    constexpr int kMods = 2000;
    const TStringList mods = uitest::WriteMods(
        game, kMods, [](int i) { return "seta name \"^3N" + std::to_string(i) + "\"\n"; });
    model.SetModList(mods);
    window->show();
    ASSERT_EQ(window->clbMods.Count(), kMods);
    EXPECT_TRUE(window->NamesPending());
    EXPECT_EQ(window->clbMods.Note(0), "^3N0") << "the rows on screen first";
    EXPECT_EQ(window->clbMods.Note(kMods - 1), "");

    const auto loopUntil = [](const std::function<bool()>& done) {
        for (int turn = 0; turn < 20000 && !done(); ++turn)
            if (!Glib::MainContext::get_default()->iteration(false))
                g_usleep(1000);
        return done();
    };
    // The list fills ahead of the names: the last row is there to scroll to once it is full.
    ASSERT_TRUE(loopUntil([&] { return window->get_mapped() && !window->clbMods.Following(); }));
    Gtk::TreeView& view = window->clbMods.View();
    view.scroll_to_row(Gtk::TreeModel::Path(std::to_string(kMods - 1)));
    ASSERT_TRUE(loopUntil([&] { return !window->clbMods.Note(kMods - 1).empty(); }));
    EXPECT_EQ(window->clbMods.Note(kMods / 2), "") << "rows off screen wait for their turn";

    ASSERT_TRUE(loopUntil([&] { return !window->NamesPending(); }));
    for (int i = 0; i < kMods; ++i)
        ASSERT_EQ(window->clbMods.Note(i), "^3N" + std::to_string(i)) << i;
}

// A long list goes into the view a slice at a time, the main loop turning between two slices:
// the window is drawn, and answers the toggle, before the last row is in. The rows end whole and
// in order, the rows still to come at the toggle's click taking its ticks.
TEST_F(ModSelectWindow, ALongListFillsInSlicesWhileTheWindowIsDrawnAndAnswers) {
    constexpr int kMods = 100000; // without config files, whose names are read at once
    TStringList mods;
    for (int i = 0; i < kMods; ++i) {
        char mod[16];
        std::snprintf(mod, sizeof mod, "m%06d", i);
        mods.push_back(mod);
    }
    model.SetModList(mods);
    TCheckListBox& list = window->clbMods;
    int rowsAtFirstPaint = -1;
    list.View().signal_expose_event().connect(
        [&](GdkEventExpose*) {
            if (rowsAtFirstPaint < 0)
                rowsAtFirstPaint = list.Rows();
            return false;
        },
        false);
    window->show();
    EXPECT_EQ(list.Count(), kMods);
    EXPECT_LT(list.Rows(), kMods);
    int slices = 0;
    int rowsAtToggle = -1;
    for (int turn = 0; turn < 1000000 && list.Following(); ++turn) {
        const int before = list.Rows();
        if (!Glib::MainContext::get_default()->iteration(false))
            g_usleep(1000);
        slices += list.Rows() > before;
        if (rowsAtFirstPaint >= 0 && rowsAtToggle < 0) {
            rowsAtToggle = list.Rows();
            window->btnSelectAllNone.clicked();
        }
    }
    ASSERT_FALSE(list.Following());
    EXPECT_GE(rowsAtFirstPaint, 0);
    EXPECT_LT(rowsAtFirstPaint, kMods) << "drawn before the last row is in";
    EXPECT_LT(rowsAtToggle, kMods) << "the toggle answered before the last row is in";
    EXPECT_GT(slices, 1);
    ASSERT_EQ(list.Rows(), kMods);
    Follow();
    EXPECT_TRUE(ShownRows() == RowsOf(mods, false));
    for (int i = 0; i < kMods; ++i) {
        ASSERT_EQ(list.Item(i), mods[static_cast<std::size_t>(i)]) << i;
        ASSERT_FALSE(list.Checked(i)) << i;
    }

    // The toggle on the whole list: the ticks are set at once, those on screen drawn so, the
    // others' rows follow while the loop turns.
    window->btnSelectAllNone.clicked();
    for (int i = 0; i < kMods; ++i)
        ASSERT_TRUE(list.Checked(i)) << i;
    int first = 0, last = -1;
    ASSERT_TRUE(list.VisibleRange(first, last));
    const std::vector<TShownRow> rows = ShownRows();
    for (int i = first; i <= last; ++i)
        EXPECT_TRUE(rows[static_cast<std::size_t>(i)].ticked) << i;
    EXPECT_FALSE(rows.back().ticked) << "rows off screen follow later";
    Follow();
    EXPECT_TRUE(ShownRows() == RowsOf(mods, true));
}

// A showing uses the rows of the last one: with more mods, fewer, or other ones, the rows end as
// the new list, every one ticked, none with a name or mark from before.
TEST_F(ModSelectWindow, AReopenedListShowsOnlyItsOwnRows) {
    const auto modsOf = [](const char* prefix, int count) {
        TStringList mods;
        for (int i = 0; i < count; ++i) {
            char mod[16];
            std::snprintf(mod, sizeof mod, "%s%04d", prefix, i);
            mods.push_back(mod);
        }
        return mods;
    };
    const TStringList lists[] = {modsOf("a", 400), modsOf("b", 900), modsOf("a", 2),
                                 modsOf("c", 300)};
    for (const TStringList& mods : lists)
        for (const std::string& mod : mods)
            game.Write(".openarena/" + mod + "/q3config.cfg", "seta name \"^2" + mod + "\"\n");
    for (const TStringList& mods : lists) {
        SCOPED_TRACE(mods.front() + " and " + std::to_string(mods.size() - 1) + " more");
        model.SetModList(mods);
        window->show();
        ASSERT_EQ(Entries(), mods);
        // The rows already showing their entries, as the window appears.
        const std::vector<TShownRow> shown = ShownRows();
        for (int i = 0; i < window->clbMods.Rows(); ++i) {
            const std::string& mod = mods[static_cast<std::size_t>(i)];
            ASSERT_TRUE(shown[static_cast<std::size_t>(i)] == (TShownRow{mod, true})) << i;
            const std::string note = window->clbMods.Note(i);
            ASSERT_TRUE(note.empty() || note == "^2" + mod) << i << ": " << note;
        }
        Settle();
        ASSERT_FALSE(window->NamesPending());
        EXPECT_TRUE(ShownRows() == RowsOf(mods, true));
        for (int i = 0; i < static_cast<int>(mods.size()); ++i) {
            ASSERT_EQ(window->clbMods.Note(i), "^2" + mods[static_cast<std::size_t>(i)]) << i;
            ASSERT_EQ(window->clbMods.Mark(i), "") << i;
        }
        // What this showing leaves behind for the next: ticks cleared, the view scrolled down.
        window->btnSelectAllNoneClick();
        window->clbMods.View().scroll_to_row(Gtk::TreeModel::Path(std::to_string(mods.size() - 1)));
        Settle();
        window->hide();
    }
}

// Save clicked while the list still fills saves into every ticked mod, those still to come too.
TEST_F(ModSelectWindow, SaveWhileTheListFillsSeesEveryMod) {
    const int mods = TCheckListBox::FirstRows + 200;
    const TStringList list = uitest::WriteMods(game, mods, [](int) { return kOriginal; });
    model.SetModList(list);
    window->show();
    ASSERT_TRUE(window->clbMods.Following());
    window->btnSelectAllNoneClick();
    const int last = mods - 1;
    ASSERT_GE(last, window->clbMods.Rows()) << "the last mod is still to come";
    window->clbMods.SetChecked(1, true);
    window->clbMods.SetChecked(last, true);
    TMessageRecorder recorder;
    window->btnSaveClick();
    EXPECT_EQ(model.SelectedMods(), (TStringList{list[1], list.back()}));
    EXPECT_EQ(recorder.boxes,
              (std::vector<TRecordedBox>{
                  {"Success", "All config files saved successfully.", TMsgKind::Information}}));
    EXPECT_EQ(FileOf(list[1].c_str()), "seta name \"^1New\"\n");
    EXPECT_EQ(FileOf(list.back().c_str()), "seta name \"^1New\"\n");
    EXPECT_EQ(FileOf(list[2].c_str()), kOriginal);
}

TEST_F(ModSelectWindow, WithoutModsOneEntryStandsForTheConfiguredFile) {
    model.SetModList({});
    window->show();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Selected config file"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{true}));
    EXPECT_EQ(ToggleCaption(), "Select None");
    EXPECT_FALSE(window->btnSelectAllNone.is_sensitive());

    // Its tick is not consulted: Save writes OAConfigFile all the same.
    TickByHand({false});
    TMessageRecorder recorder;
    window->btnSaveClick();
    EXPECT_TRUE(model.SelectedMods().empty());
    EXPECT_EQ(FileOf("baseoa"), "seta name \"^1New\"\n");
    EXPECT_EQ(FileOf("modA"), kOriginal);
    EXPECT_EQ(recorder.boxes, (std::vector<TRecordedBox>{
                                  {"Success", "OpenArena configuration file saved successfully.",
                                   TMsgKind::Information}}));
    EXPECT_FALSE(window->get_visible());
}

// The toggle flips its own state, whatever the user ticked by hand in between.
TEST_F(ModSelectWindow, ToggleFollowsItsOwnStateNotTheTicks) {
    window->show();
    struct TStep {
        std::vector<bool> byHand; // empty: leave the ticks
        std::vector<bool> afterToggle;
        const char* caption;
    };
    const TStep steps[] = {
        {{}, {false, false, false}, "Select All"},
        {{}, {true, true, true}, "Select None"},
        {{false, true, false}, {false, false, false}, "Select All"},
        {{true, true, true}, {true, true, true}, "Select None"},
        {{false, false, false}, {false, false, false}, "Select All"},
    };
    for (const TStep& s : steps) {
        if (!s.byHand.empty())
            TickByHand(s.byHand);
        window->btnSelectAllNone.clicked();
        EXPECT_EQ(Ticks(), s.afterToggle);
        EXPECT_EQ(ToggleCaption(), s.caption);
    }
}

struct TSaveCase {
    std::vector<bool> ticks;
    TStringList selected;
};

TEST_F(ModSelectWindow, SaveSelectsTheTickedModsInListOrder) {
    const TSaveCase cases[] = {
        {{false, false, true}, {"modB"}},
        {{true, false, true}, {"baseoa", "modB"}},
        {{true, true, true}, {"baseoa", "modA", "modB"}},
    };
    for (const TSaveCase& c : cases) {
        window->show();
        TickByHand(c.ticks);
        TMessageRecorder recorder;
        window->btnSaveClick();
        EXPECT_EQ(model.SelectedMods(), c.selected);
        EXPECT_EQ(recorder.boxes,
                  (std::vector<TRecordedBox>{
                      {"Success", "All config files saved successfully.", TMsgKind::Information}}));
        EXPECT_FALSE(window->get_visible());
    }
}

TEST_F(ModSelectWindow, SaveWithNothingTickedSaysSoAndWritesNothing) {
    window->show();
    window->btnSelectAllNoneClick();
    TMessageRecorder recorder;
    window->btnSaveClick();
    EXPECT_EQ(recorder.boxes, (std::vector<TRecordedBox>{
                                  {"Error", "No mods are selected.", TMsgKind::Information}}));
    EXPECT_TRUE(window->get_visible());
    EXPECT_TRUE(model.SelectedMods().empty());
    for (const char* mod : {"baseoa", "modA", "modB"})
        EXPECT_EQ(FileOf(mod), kOriginal) << mod;
}

// Shown modally, as "Save Select" does: the batch writes exactly the ticked mods and its boxes
// appear while this window is still open.
TEST_F(ModSelectWindow, ModalSaveWritesTheTickedModsWhileOpen) {
    std::vector<bool> openAtBox;
    const TMessagePresenter previous = SetMessagePresenter(
        [&](const std::string&, const std::string&, TMsgKind, const TStringList&) {
            openAtBox.push_back(window->get_visible());
            return 0;
        });
    const bool closed = uitest::LoopEnds(
        *window, [this] { window->ShowModal(); },
        [&] {
            TickByHand({true, false, true});
            window->btnSave.clicked();
        });
    SetMessagePresenter(previous);
    EXPECT_TRUE(closed);
    EXPECT_EQ(openAtBox, std::vector<bool>{true});
    EXPECT_EQ(FileOf("baseoa"), "seta name \"^1New\"\n");
    EXPECT_EQ(FileOf("modA"), kOriginal);
    EXPECT_EQ(FileOf("modB"), "seta name \"^1New\"\n");
}

// A batch that runs a while shows its progress, the window answering between two files; Cancel
// there stops it after the file being saved, and the one summary names the mods not done.
TEST_F(ModSelectWindow, CancelInALongBatchKeepsWhatWasSavedAndListsTheRest) {
    const TStringList mods = ThirtyMods();
    window->BatchProgressAfterMs = 0; // a long batch, as far as the window can tell
    uitest::ShowAndWait(*window);
    TMessageRecorder recorder;
    std::string shown;
    // The player clicks Cancel once three files are saved.
    sigc::connection player = Glib::signal_idle().connect([&] {
        if (!window->batchProgress.get_visible() || window->batchProgress.Done() < 3)
            return true;
        shown = window->batchProgress.lblMod.get_text();
        window->batchProgress.btnCancel.clicked();
        return false;
    });
    window->btnSaveClick();
    const bool clicked = !player.connected();
    player.disconnect();
    ASSERT_TRUE(clicked) << "the progress window never answered";
    EXPECT_EQ(shown, "Saving into m03");
    EXPECT_FALSE(window->batchProgress.get_visible());
    EXPECT_FALSE(window->get_visible());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(FileOf(mods[i].c_str()), i < 3 ? "seta name \"^1New\"\n" : kOriginal) << mods[i];
    std::string listed;
    for (int i = 3; i < 23; ++i)
        listed += mods[i] + "\n";
    EXPECT_EQ(recorder.boxes,
              (std::vector<TRecordedBox>{
                  {"Saving stopped", "Saving was stopped. Not saved:\n" + listed + "and 7 more\n",
                   TMsgKind::Information}}));
}

// The reading of every mod's start-up before the first file goes in slices, the windows
// answering between two with the progress window up; Cancel there writes nothing and leaves the
// window open, as Cancel at the question after the reading does.
TEST_F(ModSelectWindow, TheReadingBeforeABatchLetsTheWindowsAnswerAndCancelWritesNothing) {
    const TStringList mods = ThirtyMods();
    window->BatchProgressAfterMs = 0;
    window->batchProgress.SliceMicroseconds = 0; // every start-up a slice of its own
    uitest::ShowAndWait(*window);
    while (window->NamesPending())
        Glib::MainContext::get_default()->iteration(false);
    TMessageRecorder recorder;
    std::vector<std::size_t> readAtTurn; // by the save, each time the idle below ran
    std::string shown;
    sigc::connection player = Glib::signal_idle().connect([&] {
        readAtTurn.push_back(window->batchProgress.Read());
        if (!window->batchProgress.get_visible() || window->batchProgress.Read() < 3)
            return true;
        shown = window->batchProgress.lblMod.get_text();
        window->batchProgress.btnCancel.clicked();
        return false;
    });
    window->btnSaveClick();
    player.disconnect();
    ASSERT_FALSE(readAtTurn.empty());
    EXPECT_EQ(readAtTurn.front(), 0u);
    EXPECT_EQ(readAtTurn.back(), 3u) << "the idle waited for the whole reading";
    EXPECT_EQ(shown, "Reading the start-up files of the mods");
    EXPECT_EQ(window->batchProgress.Done(), 0u);
    EXPECT_FALSE(window->batchProgress.get_visible());
    EXPECT_TRUE(window->get_visible());
    EXPECT_TRUE(recorder.boxes.empty());
    for (const std::string& mod : mods) {
        EXPECT_EQ(FileOf(mod.c_str()), kOriginal) << mod;
        const std::string backup = game / (".openarena/" + mod + "/q3config.cfg.bak");
        EXPECT_NE(::access(backup.c_str(), F_OK), 0) << mod;
    }
}

TEST_F(ModSelectWindow, CancelWritesNothing) {
    window->show();
    TMessageRecorder recorder;
    window->btnCancel.clicked();
    EXPECT_FALSE(window->get_visible());
    EXPECT_EQ(model.SelectedMods(), TStringList{"untouched"});
    EXPECT_TRUE(recorder.boxes.empty());
    for (const char* mod : {"baseoa", "modA", "modB"})
        EXPECT_EQ(FileOf(mod), kOriginal) << mod;
}

struct TNoteCase {
    const char* mod;
    const char* file; // nullptr: the config is a folder, which cannot be read
    std::string note;
    std::string mark;
};

// Beside each mod, the name the game would load from its config, read at each showing.
TEST_F(ModSelectWindow, EachModShowsTheNameItsConfigGivesTheGame) {
    const TNoteCase cases[] = {
        {"baseoa", "seta name \"^1Red\"\nseta name \"^1New\"\n", "^1New", "already set"},
        {"modA", "bind F2 \"seta name x\"\nseta name ^2Green\n", "^2Green", ""},
        {"modB", "seta sensitivity 5\n", "UnnamedPlayer", ""},
        {"modC", nullptr, "", "cannot be read"},
    };
    TStringList mods;
    for (const TNoteCase& c : cases) {
        const std::string path = std::string(".openarena/") + c.mod + "/q3config.cfg";
        if (c.file)
            game.Write(path, c.file);
        else
            game.Write(path + "/inside", "");
        mods.push_back(c.mod);
    }
    model.SetModList(mods);
    window->show();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window->clbMods.Note(i), cases[i].note) << cases[i].mod;
        EXPECT_EQ(window->clbMods.Mark(i), cases[i].mark) << cases[i].mod;
    }
    window->hide();
    game.Write(".openarena/modB/q3config.cfg", "seta name \"^1New\"\n");
    window->show();
    EXPECT_EQ(window->clbMods.Note(2), "^1New");
    EXPECT_EQ(window->clbMods.Mark(2), "already set");
}

// A fake /proc holding a game of this home started with +set fs_game mod, watched.
void WatchGameStartedWith(TGameWatch& watch, TTempDir& proc, const TTempDir& game,
                          const char* mod) {
    std::string cmdline;
    for (const char* arg : {"/usr/lib/ioquake3/ioquake3", "+set", "com_basegame", "baseoa", "+set",
                            "com_homepath", ".openarena", "+set", "fs_game", mod})
        cmdline += std::string(arg) + '\0';
    proc.Write("77/cmdline", cmdline);
    proc.Write("77/status", "Uid:\t" + std::to_string(::getuid()) + "\t0\t0\t0\n");
    std::string stat = "77 (ioquake3) S";
    for (int field = 4; field <= 22; ++field)
        stat += " 5";
    proc.Write("77/stat", stat + "\n");
    proc.Write("77/environ", "HOME=" + game.Path() + '\0');
    ASSERT_EQ(::symlink("/usr/lib/ioquake3/ioquake3", (proc / "77/exe").c_str()), 0);
    watch.SetScope({proc.Path(), ::getuid(), nullptr, false});
}

// A running game of this home started with +set fs_game modB: the window says so on that mod's
// row, also after a name is picked.
TEST_F(ModSelectWindow, TheModTheRunningGameStartedWithIsSaidSo) {
    TTempDir proc;
    WatchGameStartedWith(watch, proc, game, "modB");
    game.Write(".openarena/modA/q3config.cfg", "seta name \"^2Picked\"\n");
    window->show();
    uitest::Drain();
    Settle();
    EXPECT_EQ(window->clbMods.Mark(0), "");
    EXPECT_EQ(window->clbMods.Mark(2), "the running game started with this mod");
    window->OnNamePicked = [this](const std::string& name) { model.SetPlayerName(name); };
    window->clbModsNoteActivated(1); // ^2Picked becomes the name
    EXPECT_EQ(window->clbMods.Mark(1), "already set");
    EXPECT_EQ(window->clbMods.Mark(2), "the running game started with this mod");
    window->hide();

    for (const char* mod : {"baseoa", "modA", "modB"})
        game.Write(std::string("other/") + mod + "/q3config.cfg", kOriginal);
    model.SetOAConfigFile(game / "other/baseoa/q3config.cfg"); // another home's mods
    window->show();
    uitest::Drain();
    Settle();
    EXPECT_EQ(window->clbMods.Mark(2), "");
}

// Looking through the processes waits until the window is drawn: the mark follows then, on a row
// read for the showing (on screen) as on one read later.
TEST_F(ModSelectWindow, TheRunningGameCheckWaitsForTheWindowToBeDrawn) {
    ThirtyMods();
    for (const int started : {2, 25}) {
        TTempDir proc;
        WatchGameStartedWith(watch, proc, game, model.ModList()[started].c_str());
        window->show();
        EXPECT_EQ(window->clbMods.Note(started < 16 ? started : 0), "Old");
        EXPECT_EQ(window->clbMods.Mark(started), "") << "not within the showing's own turn";
        uitest::Drain();
        Settle();
        ASSERT_FALSE(window->NamesPending());
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(window->clbMods.Mark(i),
                      i == started ? "the running game started with this mod" : "")
                << started << " " << i;
        window->hide();
    }
}

TEST_F(ModSelectWindow, WithoutModsTheEntryShowsTheConfiguredFilesName) {
    model.SetModList({});
    game.Write(".openarena/baseoa/q3config.cfg", "seta name \"^3Solo\"\n");
    window->show();
    EXPECT_EQ(window->clbMods.Note(0), "^3Solo");
}

// Pixels of exactly one code colour in entry i's name column, read back from the screen.
int ColourPixels(TCheckListBox& list, int i, TBGRAPixel colour) {
    Gtk::TreeView& view = list.View();
    Gtk::TreeModel::Path path;
    path.push_back(i);
    Gdk::Rectangle cell;
    view.get_cell_area(path, list.NoteColumn(), cell);
    int left = 0, top = 0;
    view.convert_bin_window_to_widget_coords(cell.get_x(), cell.get_y(), left, top);
    const TImage shot = uitest::ScreenPixels(view);
    int count = 0;
    for (int y = top; y < top + cell.get_height(); ++y)
        for (int x = left; x < left + cell.get_width(); ++x)
            count += shot.At(x, y) == colour;
    return count;
}

// With glyphs that are opaque white squares, each visible character is a 16 x 16 block of its
// colour.
TEST_F(ModSelectWindow, ModNamesAreDrawnInTheirColours) {
    model.SetGlyphs(uitest::WhiteSquareGlyphs());
    game.Write(".openarena/baseoa/q3config.cfg", "seta name \"^1Red\"\n");
    game.Write(".openarena/modA/q3config.cfg", "seta name \"^2Green\"\n");
    game.Write(".openarena/modB/q3config.cfg", "seta name \"^4Blue\"\n");
    uitest::ShowAndWait(*window);
    const TBGRAPixel red{0, 0, 255, 255}, green{0, 255, 0, 255}, blue{255, 0, 0, 255};
    const struct {
        TBGRAPixel colour;
        std::vector<int> blocks; // per entry
    } expected[] = {{red, {3, 0, 0}}, {green, {0, 5, 0}}, {blue, {0, 0, 4}}};
    for (const auto& e : expected)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ColourPixels(window->clbMods, i, e.colour), e.blocks[i] * 16 * 16)
                << "entry " << i;
}

// The toggle's state belongs to its window: a new window's first press, even before it is first
// shown, clears the ticks, whatever an earlier window's last press did.
TEST_F(ModSelectWindow, ANewWindowsToggleStartsWithSelectNone) {
    window->show();
    window->btnSelectAllNoneClick();
    ASSERT_EQ(ToggleCaption(), "Select All");
    window = std::make_unique<TfrmModSelect>(model, watch);
    EXPECT_EQ(ToggleCaption(), "Select None");
    window->btnSelectAllNoneClick();
    EXPECT_EQ(ToggleCaption(), "Select All");
}

} // namespace

namespace {

// Mods whose folder names and marks are long or wide: one that fits, one that is set, one that
// cannot be read and one far wider than the list.
void WriteWideMods(TModel& model, TTempDir& game) {
    const std::string wide = "a_mod_folder_with_a_name_far_wider_than_the_whole_list_x";
    model.SetModList({"excessiveplus_2.3.1", "excessiveplus_2.3.2", wide});
    game.Write(".openarena/excessiveplus_2.3.1/q3config.cfg", "seta name \"^1New\"\n");
    game.Write(".openarena/excessiveplus_2.3.2/q3config.cfg/inside", "");
    game.Write(".openarena/" + wide + "/q3config.cfg", kOriginal);
    game.Write(".openarena/" + wide + "/autoexec.cfg", "seta name \"^1New\"\n");
}

// Every row of the shown window lies in the list's view with its tick, its folder name and its
// mark in full (a name or mark wider than its share wraps onto more lines instead of pushing the
// others off the list), and the list does not scroll sideways.
void ExpectRowsFitTheList(TfrmModSelect& window, const std::string& what) {
    Gtk::TreeView& view = window.clbMods.View();
    EXPECT_EQ(window.clbMods.Mark(0), "already set") << what;
    EXPECT_EQ(window.clbMods.Mark(1), "cannot be read") << what;
    EXPECT_GT(window.clbMods.Mark(2).size(), 30u) << window.clbMods.Mark(2);
    Gdk::Rectangle visible;
    view.get_visible_rect(visible);
    Gtk::TreeViewColumn& first = *view.get_column(0);
    Gtk::CellRenderer* tick = first.get_first_cell_renderer();
    int tickStart = 0, tickWidth = 0;
    ASSERT_TRUE(first.get_cell_position(*tick, tickStart, tickWidth)) << what;
    for (int i = 0; i < 3; ++i) {
        const Gtk::TreeModel::Path path(std::to_string(i));
        for (int column = 0; column < 3; ++column) {
            Gdk::Rectangle cell;
            view.get_cell_area(path, *view.get_column(column), cell);
            EXPECT_GE(cell.get_x(), 0) << what << " row " << i << " column " << column;
            EXPECT_LE(cell.get_x() + cell.get_width(), visible.get_width())
                << what << " row " << i << " column " << column << ": in view";
        }
        // Each text laid out at its column's width takes no more room than its cell has.
        const std::pair<std::string, int> texts[] = {{window.clbMods.Item(i), 0},
                                                     {window.clbMods.Mark(i), 2}};
        for (const auto& [text, column] : texts) {
            Gdk::Rectangle cell;
            view.get_cell_area(path, *view.get_column(column), cell);
            Glib::RefPtr<Pango::Layout> layout = view.create_pango_layout(text);
            if (column == 2) {
                Pango::AttrList small;
                Pango::Attribute scale = Pango::Attribute::create_attr_scale(0.8);
                small.insert(scale);
                layout->set_attributes(small);
            }
            layout->set_width((cell.get_width() - (column == 0 ? tickStart + tickWidth : 0)) *
                              PANGO_SCALE);
            layout->set_wrap(Pango::WRAP_WORD_CHAR);
            int width = 0, height = 0;
            layout->get_pixel_size(width, height);
            EXPECT_LE(height, cell.get_height()) << what << " " << text << ": whole";
        }
    }
    const Gtk::Adjustment* sideways = view.get_hadjustment();
    EXPECT_LE(sideways->get_upper(), sideways->get_page_size()) << what << ": no sideways";
}

// At the desktop's usual font size and at 14 pt.
TEST_F(ModSelectWindow, FolderNamesAndMarksAreNeverCutAndRowsFitTheList) {
    WriteWideMods(model, game);
    uitest::AtUsualFontAnd14Pt([&](const char* font) {
        window = std::make_unique<TfrmModSelect>(model, watch);
        uitest::ShowAndWait(*window);
        ExpectRowsFitTheList(*window, font);
    });
}

// On screens of 96, 144 and 192 dpi with the smallest and largest fonts: the rows fit, and the
// tick is drawn at the window's scale, as large as the scale makes a 13-pixel one.
TEST_F(ModSelectWindow, RowsFitTheListAtEveryScale) {
    WriteWideMods(model, game);
    for (const int dpi : {96, 144, 192})
        for (const char* font : {"Sans 8", "Sans 18"}) {
            uitest::TDesktop desktop(dpi, font);
            window = std::make_unique<TfrmModSelect>(model, watch);
            uitest::ShowAndWait(*window);
            const std::string what = std::to_string(dpi) + " dpi, " + font;
            ExpectRowsFitTheList(*window, what);
            Gtk::TreeViewColumn& first = *window->clbMods.View().get_column(0);
            auto* tick = dynamic_cast<Gtk::CellRendererToggle*>(first.get_first_cell_renderer());
            ASSERT_TRUE(tick) << what;
            EXPECT_EQ(tick->property_indicator_size().get_value(), window->Scale().Px(13)) << what;
            int start = 0, width = 0;
            first.get_cell_position(*tick, start, width);
            EXPECT_GE(width, window->Scale().Px(13)) << what << ": the tick's cell holds it";
        }
}

// The list opens at its top, wherever it was scrolled when it closed.
TEST_F(ModSelectWindow, ReopensAtTheTop) {
    TStringList mods;
    for (int i = 0; i < 60; ++i)
        mods.push_back("mod" + std::to_string(100 + i));
    mods.push_back("a_mod_folder_with_a_name_far_wider_than_the_whole_list_x");
    model.SetModList(mods);
    uitest::ShowAndWait(*window);
    Gtk::TreeView& view = window->clbMods.View();
    view.scroll_to_row(Gtk::TreeModel::Path("60"));
    Gtk::Adjustment* sideways = view.get_hadjustment();
    sideways->set_value(sideways->get_upper() - sideways->get_page_size());
    uitest::Drain();
    ASSERT_GT(view.get_vadjustment()->get_value(), 0);
    window->Close();
    uitest::ShowAndWait(*window);
    EXPECT_EQ(view.get_vadjustment()->get_value(), 0);
    EXPECT_EQ(sideways->get_value(), 0);
}

// A current name too long for its column: full-size glyphs up to the room, then three light dots
// that show the cut; the row's tooltip holds the whole name.
TEST_F(ModSelectWindow, ALongCurrentNameIsCutWithAMarkAndShownWholeInTheTooltip) {
    model.SetGlyphs(uitest::WhiteSquareGlyphs());
    const std::string longName = "^1" + std::string(30, 'L');
    game.Write(".openarena/modA/q3config.cfg", "seta name \"" + longName + "\"\n");
    game.Write(".openarena/modB/q3config.cfg", "seta name \"^2Short\"\n");
    uitest::ShowAndWait(*window);
    const TBGRAPixel red{0, 0, 255, 255}, light{230, 230, 230, 255};
    const int fullBlocks = ColourPixels(window->clbMods, 1, red) / (16 * 16);
    EXPECT_GE(fullBlocks, 8) << "full size, not shrunk";
    EXPECT_LT(fullBlocks, 30);
    EXPECT_EQ(ColourPixels(window->clbMods, 1, light), 3 * 4) << "the cut's three dots";
    EXPECT_EQ(ColourPixels(window->clbMods, 2, light), 0) << "a name that fits has no mark";
    EXPECT_EQ(ColourPixels(window->clbMods, 2, TBGRAPixel{0, 255, 0, 255}), 5 * 16 * 16);

    Gtk::TreeView& view = window->clbMods.View();
    ASSERT_GE(view.get_tooltip_column(), 0);
    Glib::ustring tip;
    view.get_model()->children()[1].get_value(view.get_tooltip_column(), tip);
    EXPECT_EQ(tip.raw(), longName);
    view.get_model()->children()[0].get_value(view.get_tooltip_column(), tip);
    EXPECT_EQ(tip.raw(), "Old");
}

// A double click on a mod's current name hands it to the name box; the "already set" marks then
// follow the new name. A row without a name gives nothing.
TEST_F(ModSelectWindow, DoubleClickingACurrentNamePicksIt) {
    game.Write(".openarena/modA/q3config.cfg", "seta name \"^2Green\"\n");
    game.Write(".openarena/modC/q3config.cfg/inside", "");
    model.SetModList({"baseoa", "modA", "modC"});
    std::vector<std::string> picked;
    window->OnNamePicked = [&](const std::string& name) {
        picked.push_back(name);
        model.SetPlayerName(name);
    };
    uitest::ShowAndWait(*window);
    Gtk::TreeView& view = window->clbMods.View();
    view.row_activated(Gtk::TreeModel::Path("1"), window->clbMods.NoteColumn());
    EXPECT_EQ(picked, (std::vector<std::string>{"^2Green"}));
    EXPECT_EQ(window->clbMods.Mark(0), "");
    EXPECT_EQ(window->clbMods.Mark(1), "already set");
    EXPECT_EQ(window->clbMods.Mark(2), "cannot be read");
    view.row_activated(Gtk::TreeModel::Path("2"), window->clbMods.NoteColumn());
    view.row_activated(Gtk::TreeModel::Path("0"), *view.get_column(0));
    EXPECT_EQ(picked.size(), 1u) << "no name, or not on the name";
}

} // namespace

namespace {

// Every colour code beside the mods, at the usual font size and at 14 pt: the strokes are edged
// in black or white all round, so each colour stands out from the plate and the row.
TEST_F(ModSelectWindow, EveryColourBesideAModIsEdged) {
    model.SetGlyphs(uitest::WhiteSquareGlyphs());
    std::vector<std::string> mods;
    for (int code = 0; code <= 8; ++code) {
        mods.push_back("mod" + std::to_string(code));
        game.Write(".openarena/" + mods.back() + "/q3config.cfg",
                   "seta name \"^" + std::to_string(code) + "Ab\"\n");
    }
    model.SetModList(mods);
    uitest::AtUsualFontAnd14Pt([&](const char* font) {
        window = std::make_unique<TfrmModSelect>(model, watch);
        window->set_default_size(473, 800); // every row in sight
        uitest::ShowAndWait(*window);
        for (int code = 0; code <= 8; ++code) {
            const TClr& k = ColorTable[code];
            const TBGRAPixel stroke{k.blue, k.green, k.red, 255};
            const uitest::TEdgedBlock block = uitest::EdgedBlockOf(window->clbMods.View(), code, 1,
                                                                   stroke, OutlineColour(stroke));
            EXPECT_EQ(block.strokes, 2 * 16 * 16) << font << " ^" << code;
            EXPECT_TRUE(block.whole) << font << " ^" << code;
            EXPECT_EQ(block.ringOther, 0) << font << " ^" << code;
        }
    });
}

} // namespace
