// The configuration window against real widgets: what a showing resets, OK's acceptance rule,
// the marker file, the rescan, Cancel, and the file-open dialog.
// Needs an X display (./test runs ctest under Xvfb) and temporary folders; changes the working
// folder while a test runs, since the marker file lives there.
#include "common/uCommon.hpp"
#include "gamecfg/GameHomes.hpp"
#include "model/Model.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/frmuCfg.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/filechooserdialog.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the configuration window with real widgets and checks what reaches the model, the text
// box, the marker file and the recorded message boxes. Each test starts with two temporary
// folders: one becomes the working folder, the other holds a game home and a second, unrelated
// game tree. The model is seeded before the window is built on it. Tests then either run an action
// inside the window's modal loop, or show the window and call a click handler directly, so that a
// refused window can still be examined. The browsing tests at the end add a second, nested modal
// loop for the file chooser.
class CfgWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        cwd = std::make_unique<uitest::TWorkingDir>(work.Path());
        // Write returns the full path of the file it made, which the tests compare with the text
        // in the box and with the stored path.
        current = game.Write(".openarena/baseoa/q3config.cfg", "seta name \"Old\"\n");
        // A config without a name line is enough to have its folder listed as a mod.
        game.Write(".openarena/modA/q3config.cfg", "");
        other = game.Write("other/base/q3config.cfg", "seta name \"Other\"\n");
        game.Write("other/otherMod/q3config.cfg", "");
        model.SetOAConfigFile(current);
        model.SetLocalConfig(false);
        // Neither config file holds this name, so a test that still finds "Me" knows that no name
        // was read from a file.
        model.SetPlayerName("Me");
        // No folder has this name, so the entry survives only as long as nothing rescans the mods.
        model.SetModList({"stale"});
        window = std::make_unique<TfrmCfg>(model);
    }
    void TearDown() override {
        // The window goes first, while the model it was built on and the working folder are still
        // there; the working folder is given up before its temporary folder is deleted.
        window.reset();
        cwd.reset();
    }

    // Shows the window as the main window does and runs action inside its modal loop.
    void ShowModalAnd(const std::function<void()>& action) {
        // The action has to close the window, by Cancel or by an OK that is accepted. A refused OK
        // leaves the loop running, and LoopEnds then reports false.
        EXPECT_TRUE(uitest::LoopEnds(
            *window, [this] { window->ShowModal(); }, action))
            << "the window did not close";
    }

    // symlink_status looks at the entry itself, so a link counts as present even when its target
    // is gone.
    bool MarkerExists() const { return fs::exists(fs::symlink_status(work / "writeconfighere")); }

    // Members are destroyed in reverse order, so the model outlives the window and the temporary
    // folder outlives the working-folder guard that points into it.
    TModel model;
    TTempDir work;
    TTempDir game;
    std::unique_ptr<uitest::TWorkingDir> cwd;
    std::string current;
    std::string other;
    std::unique_ptr<TfrmCfg> window;
};

TEST_F(CfgWindow, EveryShowingStartsFromTheStoredPathAndChoice) {
    // The opposite of what SetUp stored, so a ticked box can only have come from the model at this
    // showing.
    model.SetLocalConfig(true);
    ShowModalAnd([&] {
        EXPECT_EQ(window->edFile.Text(), current);
        EXPECT_TRUE(window->cbLocalCfg.Checked());
        // Both fields are changed and then abandoned. The second showing of the same window object
        // must bring back the stored values, not these.
        window->edFile.SetText(other);
        window->cbLocalCfg.SetChecked(false);
        window->btnCancel.clicked();
    });
    EXPECT_EQ(model.OAConfigFile(), current);
    EXPECT_TRUE(model.LocalConfig());
    EXPECT_EQ(model.ModList(), TStringList{"stale"}) << "Cancel rescans nothing";
    // The model was set directly, and Cancel does not bring the marker into line with it.
    EXPECT_FALSE(MarkerExists());
    ShowModalAnd([&] {
        EXPECT_EQ(window->edFile.Text(), current);
        EXPECT_TRUE(window->cbLocalCfg.Checked());
        window->btnCancel.clicked();
    });
}

struct TOkCase {
    const char* what;
    std::string typed;
    bool accepted;
};

// Calls the click handler without a modal loop, so one window can go through accepted and refused
// paths in turn.
TEST_F(CfgWindow, OkAcceptsAnExistingPathOrTheCurrentOne) {
    const std::string gone = game / "gone/q3config.cfg";
    // Existence decides, not the kind of entry, so a folder passes. The path with BASEOA names
    // nothing on a case-sensitive file system and also differs from the stored path, so neither
    // half of the rule lets it through.
    const TOkCase cases[] = {
        {"another existing file", other, true},
        {"a folder", game / "other/base", true},
        {"a missing file", gone, false},
        {"the current path, letter case changed", game / ".openarena/BASEOA/q3config.cfg", false},
        {"empty", "", false},
    };
    for (const TOkCase& c : cases) {
        model.SetOAConfigFile(current);
        window->show();
        window->edFile.SetText(c.typed);
        // Ticked in every round, so the refused cases also show that a refusal applies neither the
        // path nor the tick.
        window->cbLocalCfg.SetChecked(true);
        // Made anew in each round, so the boxes of one case do not count for the next.
        TMessageRecorder recorder;
        window->btnOKClick();
        if (c.accepted) {
            EXPECT_TRUE(recorder.boxes.empty()) << c.what;
            EXPECT_EQ(model.OAConfigFile(), c.typed) << c.what;
            EXPECT_TRUE(model.LocalConfig()) << c.what;
            EXPECT_FALSE(window->get_visible()) << c.what;
        } else {
            EXPECT_EQ(recorder.boxes,
                      (std::vector<TRecordedBox>{
                          {"Error", "Cannot find the specified OA config file.", TMsgKind::Error}}))
                << c.what;
            EXPECT_EQ(model.OAConfigFile(), current) << c.what;
            EXPECT_FALSE(model.LocalConfig()) << c.what;
            EXPECT_FALSE(MarkerExists()) << c.what;
            EXPECT_TRUE(window->get_visible()) << c.what;
        }
        EXPECT_EQ(model.PlayerName(), "Me") << c.what;
        // Puts back what an accepted round changed: the choice and the marker. Removing a marker
        // that is not there is no error, so refused rounds pass through here as well.
        window->hide();
        model.SetLocalConfig(false);
        fs::remove(work / "writeconfighere");
    }
}

TEST_F(CfgWindow, OkWithTheUnchangedPathOfAVanishedFileIsAccepted) {
    // The stored path now names nothing, so only its being unchanged can get it past OK.
    fs::remove(current);
    TMessageRecorder recorder;
    ShowModalAnd([&] { window->btnOK.clicked(); });
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(model.OAConfigFile(), current);
    // The mods are looked for beside the config's folder: baseoa has lost its config and drops
    // out, modA still has one, and "stale" is gone.
    EXPECT_EQ(model.ModList(), TStringList{"modA"}) << "the rescan still ran";
}

TEST_F(CfgWindow, OkRescansTheModsBesideTheNewFile) {
    ShowModalAnd([&] {
        window->edFile.SetText(other);
        window->btnOK.clicked();
    });
    TStringList mods = model.ModList();
    // Sorted so that the comparison does not depend on the order in which the folders were read.
    std::sort(mods.begin(), mods.end());
    EXPECT_EQ(mods, (TStringList{"base", "otherMod"}));
    EXPECT_EQ(model.PlayerName(), "Me") << "OK reads no name from the new file";
}

TEST_F(CfgWindow, PathBytesReachTheStateUnchanged) {
    // A lone E9 byte is not valid UTF-8 and 01 is a control code. Both must survive the way into
    // the box and back out of it.
    const std::string odd = game.Write("odd\xE9\x01/q3config.cfg", "");
    window->show();
    window->edFile.SetText(odd);
    window->btnOKClick();
    EXPECT_EQ(model.OAConfigFile(), odd);
}

// A file chosen in the file chooser reaches the box without the paste check: a path with a line
// break must be refused at OK, or the settings file would refuse it at exit and keep nothing of
// this run.
TEST_F(CfgWindow, OkRefusesAPathTheSettingsFileCannotKeep) {
    for (const char* folder : {"two\nlines", "carriage\rreturn"}) {
        // The file really exists, so the refusal can only come from the line break and not from
        // the missing-file rule.
        const std::string path = game.Write(std::string(folder) + "/q3config.cfg", "");
        model.SetOAConfigFile(current);
        window->show();
        window->edFile.SetText(path);
        TMessageRecorder recorder;
        window->btnOKClick();
        EXPECT_EQ(recorder.boxes,
                  (std::vector<TRecordedBox>{
                      {"Error",
                       "The settings file cannot keep a path with a line break, so this file "
                       "cannot be chosen.",
                       TMsgKind::Error}}))
            << folder;
        EXPECT_EQ(model.OAConfigFile(), current) << folder;
        EXPECT_TRUE(window->get_visible()) << folder;
        window->hide();
    }
}

// Paths are plain text in the box: a folder named with a symbol is typed as it is named.
TEST_F(CfgWindow, ATypedPathWithSymbolsIsThePathItNames) {
    const std::string path = game.Write("Games \xE2\x97\x8B OA/baseoa/q3config.cfg", "");
    TMessageRecorder boxes;
    window->show();
    window->edFile.SetText("");
    int at = 0;
    // The length is counted in bytes, not characters, and the position is moved past the inserted
    // text.
    window->edFile.insert_text(path, static_cast<int>(path.size()), at);
    // Compares the widget's own text, not the converted one, so a symbol swapped for another
    // character would show here.
    EXPECT_EQ(window->edFile.get_text().raw(), path);
    window->btnOKClick();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front();
    EXPECT_EQ(model.OAConfigFile(), path);
}

// A path copied with its line end from a terminal loses it; one with a line break inside cannot
// be kept in the settings file and is refused with a box.
TEST_F(CfgWindow, APastedPathLosesItsLineEndAndOneWithABreakIsRefused) {
    TMessageRecorder boxes;
    window->show();
    window->edFile.SetText("");
    int at = 0;
    // The extra one in the length takes in the line feed; without it the box would never see the
    // line end.
    window->edFile.insert_text(other + "\n", static_cast<int>(other.size() + 1), at);
    EXPECT_EQ(window->edFile.Text(), other);
    // Dropping the line end is silent; only a break inside the text is worth a message.
    EXPECT_TRUE(boxes.boxes.empty());
    // Four bytes: slash, a, line feed, b. None of them may stay in the box.
    window->edFile.insert_text("/a\nb", 4, at);
    EXPECT_EQ(window->edFile.Text(), other);
    // The message is looked for after the main loop has run, so the test does not need it to
    // appear during insert_text itself.
    uitest::Drain();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0],
              (TRecordedBox{"Error", "Not pasted: the settings file cannot keep a path with a line break.",
                            TMsgKind::Error}));
}

// The box would keep only the first 65,534 bytes of a longer paste: it takes none of it.
TEST_F(CfgWindow, APathTooLongForTheBoxIsRefusedNotCut) {
    TMessageRecorder boxes;
    window->show();
    window->edFile.SetText(other);
    // This would just fit an empty box. The path already there takes some of the 65,534 bytes, so
    // the text as a whole is too long.
    const std::string pasted(65534, 'a');
    int at = 0;
    window->edFile.insert_text(pasted, static_cast<int>(pasted.size()), at);
    EXPECT_EQ(window->edFile.Text(), other);
    uitest::Drain();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], (TRecordedBox{"Error",
                                            "Not inserted: the path box holds at most 65,534 bytes "
                                            "of text, and this does not fit.",
                                            TMsgKind::Error}));
}

// One starting state of the working folder, the tick to apply, and the kind of entry that must be
// there afterwards.
struct TMarkerCase {
    const char* what;
    std::function<void(const TTempDir&)> before;
    bool ticked;
    fs::file_type after; // not_found: no entry
};

// Homes found under a temporary HOME: Config lists each by its kind with its folder, marks the
// one the stored file lies in, and a choice puts its config into the box for OK to take.
TEST_F(CfgWindow, EveryHomeFoundIsOneChoice) {
    const std::string ws = ".var/app/ws.openarena.OpenArena/.openarena";
    game.Write(ws + "/baseoa/q3config.cfg", "seta name \"Flat\"\n");
    game.Write(ws + "/flatmod/q3config.cfg", "");
    game.Write(".q3a/baseoa/q3config.cfg", "");
    model.SetGameHomes(FindGameHomes({game.Path(), ""}));
    // The home from SetUp and the two written here. The tree under other/ matches no known layout
    // and is not counted, though it lies in the same folder.
    ASSERT_EQ(model.GameHomes().size(), 3u);
    ShowModalAnd([&] {
        EXPECT_TRUE(window->boxHomes.get_visible());
        std::vector<std::string> labels;
        std::vector<bool> active;
        for (Gtk::RadioButton& rb : window->rbHomes) {
            // Three homes give four buttons, since the last one stands for a file outside them.
            labels.push_back(rb.get_label());
            active.push_back(rb.get_active());
        }
        EXPECT_EQ(labels, (std::vector<std::string>{
                              "Packaged game (Debian, Ubuntu, Fedora) or OpenArena 0.8.8: " +
                                  game / ".openarena",
                              "Flatpak (ws.openarena.OpenArena): " + game / ws,
                              "ioquake3 or Quake3e (~/.q3a): " + game / ".q3a",
                              "Another file (the one in the box)"}));
        // The stored path lies in .openarena, so the first button starts active.
        EXPECT_EQ(active, (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(window->edFile.Text(), current) << "showing changes nothing";
        // Picking the second home only fills the box; the model changes when OK is clicked.
        std::next(window->rbHomes.begin())->set_active(true);
        // The slash binds tighter than the plus: the folder is joined first, then the rest of the
        // path is appended.
        EXPECT_EQ(window->edFile.Text(), game / ws + "/baseoa/q3config.cfg");
        window->btnOK.clicked();
    });
    EXPECT_EQ(model.OAConfigFile(), game / ws + "/baseoa/q3config.cfg");
    EXPECT_EQ(model.ModList(), (TStringList{"baseoa", "flatmod"}));

    model.SetOAConfigFile(other); // a file of no home
    ShowModalAnd([&] {
        EXPECT_TRUE(window->rbHomes.back().get_active());
        window->btnCancel.clicked();
    });
}

// Every layout at once: each is one choice, named by its kind, in the order they are looked for.
TEST_F(CfgWindow, EveryLayoutIsListed) {
    // Two kinds appear twice with different folders, so only the folder in the label tells those
    // buttons apart.
    const std::vector<std::pair<std::string, std::string>> layouts = {
        {"Packaged game (Debian, Ubuntu, Fedora) or OpenArena 0.8.8", ".openarena"},
        {"OpenArena's own engine (XDG data folder)", ".local/share/OpenArena"},
        {"Flatpak (ws.openarena.OpenArena)", ".var/app/ws.openarena.OpenArena/.openarena"},
        {"Flatpak (io.github.ec_.Quake3e.OpenArena)",
         ".var/app/io.github.ec_.Quake3e.OpenArena/data/homepath"},
        {"Flatpak (io.github.ec_.Quake3e.OpenArena)",
         ".var/app/io.github.ec_.Quake3e.OpenArena/.openarena"},
        {"Flatpak (org.ioquake3.ioquake3)", ".var/app/org.ioquake3.ioquake3/data/openarena"},
        {"Flatpak (org.ioquake3.ioquake3)", ".var/app/org.ioquake3.ioquake3/data/q3a"},
        {"ioquake3 or Quake3e (~/.q3a)", ".q3a"},
    };
    std::vector<std::string> expected;
    for (const auto& [kind, folder] : layouts) {
        // The first round overwrites the config from SetUp with an empty one; a home is found by
        // the file being there, not by what it holds.
        game.Write(folder + "/baseoa/q3config.cfg", "");
        expected.push_back(kind + ": " + game / folder);
    }
    expected.push_back("Another file (the one in the box)");
    model.SetGameHomes(FindGameHomes({game.Path(), ""}));
    ShowModalAnd([&] {
        std::vector<std::string> labels;
        for (Gtk::RadioButton& rb : window->rbHomes)
            labels.push_back(rb.get_label());
        EXPECT_EQ(labels, expected);
        // The first home was active until now. Moving to the last button must not clear the path
        // or replace it.
        window->rbHomes.back().set_active(true);
        EXPECT_EQ(window->edFile.Text(), current) << "another file keeps the box";
        window->btnCancel.clicked();
    });
}

TEST_F(CfgWindow, OneHomeShowsNoChoice) {
    model.SetGameHomes(FindGameHomes({game.Path(), ""}));
    ASSERT_EQ(model.GameHomes().size(), 1u);
    ShowModalAnd([&] {
        EXPECT_FALSE(window->boxHomes.get_visible());
        // With a single home even the button for another file is left out.
        EXPECT_TRUE(window->rbHomes.empty());
        window->btnCancel.clicked();
    });
}

TEST_F(CfgWindow, ApplyLocalConfigMakesTheMarkerMatchTheTick) {
    const TTempDir& dir = work;
    // A folder of the marker's name is left alone in both directions and without a message, while
    // the model still follows the tick. A file with content must end up empty.
    const TMarkerCase cases[] = {
        {"tick, nothing there", [](const TTempDir&) {}, true, fs::file_type::regular},
        {"tick, a file with content",
         [](const TTempDir& d) { d.Write("writeconfighere", "old content"); }, true,
         fs::file_type::regular},
        {"untick, a file", [](const TTempDir& d) { d.Write("writeconfighere", ""); }, false,
         fs::file_type::not_found},
        {"untick, nothing there", [](const TTempDir&) {}, false, fs::file_type::not_found},
        {"untick, a folder", [](const TTempDir& d) { fs::create_directory(d / "writeconfighere"); },
         false, fs::file_type::directory},
        {"tick, a folder", [](const TTempDir& d) { fs::create_directory(d / "writeconfighere"); },
         true, fs::file_type::directory},
    };
    for (const TMarkerCase& c : cases) {
        // remove_all rather than remove, so that whatever entry an earlier round left, file or
        // folder, is cleared.
        fs::remove_all(dir / "writeconfighere");
        c.before(dir);
        window->cbLocalCfg.SetChecked(c.ticked);
        TMessageRecorder recorder;
        window->ApplyLocalConfig();
        EXPECT_EQ(model.LocalConfig(), c.ticked) << c.what;
        EXPECT_TRUE(recorder.boxes.empty()) << c.what;
        // For a missing entry this gives the type not_found instead of throwing, so one comparison
        // covers all the cases.
        const fs::file_status st = fs::symlink_status(dir / "writeconfighere");
        EXPECT_EQ(st.type(), c.after) << c.what;
        // file_size throws for a missing entry, so the size is asked only where a regular file was
        // found.
        if (st.type() == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(dir / "writeconfighere"), 0u) << c.what;
        }
    }
}

// At exit the settings are copied to the other place only when it has no settings file yet.
TEST_F(CfgWindow, TheWindowSaysWhenTheLocalSettingsChoiceTakesEffectAndWhatIsCopied) {
    // This lies outside the working folder, so the "other place" in the notes is the working
    // folder, where the second case puts a marlix.ini.
    model.SetIniPath(game.Path() + "/marlix.ini"); // started with the per-user settings
    const struct {
        bool otherExists;
        const char* note;
    } cases[] = {
        {false, "Applies at the next start; this run's settings are copied there at exit."},
        {true, "Applies at the next start, which reads the marlix.ini already there."},
    };
    for (const auto& c : cases) {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the window looks for it.
        if (c.otherExists)
            std::ofstream(work / "marlix.ini") << "[General]\n";
        // The same window is shown twice with different notes, so the note has to be worked out
        // again at each showing.
        ShowModalAnd([&] {
            EXPECT_TRUE(window->cbLocalCfg.is_sensitive());
            EXPECT_EQ(window->lblLocalCfgNote.get_text(), c.note);
            EXPECT_EQ(window->cbLocalCfg.get_tooltip_text(), c.note);
            window->btnCancel.clicked();
        });
    }
    model.SetIniPath({});
}

// The window disables the box where the choice cannot be made (an install tree, a folder that
// cannot be written to); then OK leaves the choice and the marker alone.
TEST_F(CfgWindow, ADisabledBoxChangesNothing) {
    for (const bool local : {false, true}) {
        model.SetLocalConfig(local);
        // The tick is set against the stored choice. With false stored, applying it would turn the
        // choice on and create the marker; with true stored, it would turn the choice off.
        window->cbLocalCfg.SetChecked(!local);
        window->cbLocalCfg.set_sensitive(false);
        window->ApplyLocalConfig();
        EXPECT_EQ(model.LocalConfig(), local);
        EXPECT_FALSE(MarkerExists());
    }
}

// A link of the marker's name is replaced by an empty file; the file it pointed to keeps its bytes.
TEST_F(CfgWindow, TickingNeverEmptiesTheTargetOfALink) {
    const std::string precious = game.Write("precious.cfg", "keep me");
    fs::create_symlink(precious, work / "writeconfighere");
    window->cbLocalCfg.SetChecked(true);
    // Opening the marker by its name for writing would follow the link and empty precious.cfg.
    window->ApplyLocalConfig();
    EXPECT_EQ(TTempDir::Read(precious), "keep me");
    EXPECT_TRUE(MarkerExists());
}

TEST_F(CfgWindow, MarkerFollowsAnAcceptedOkOnly) {
    // The three showings build on each other: OK creates the marker, Cancel with the tick removed
    // keeps it, and OK with the tick removed deletes it.
    ShowModalAnd([&] {
        window->cbLocalCfg.SetChecked(true);
        window->btnOK.clicked();
    });
    EXPECT_TRUE(MarkerExists());
    EXPECT_TRUE(model.LocalConfig());
    ShowModalAnd([&] {
        window->cbLocalCfg.SetChecked(false);
        window->btnCancel.clicked();
    });
    EXPECT_TRUE(MarkerExists());
    ShowModalAnd([&] {
        window->cbLocalCfg.SetChecked(false);
        window->btnOK.clicked();
    });
    EXPECT_FALSE(MarkerExists());
    EXPECT_FALSE(model.LocalConfig());
}

// The file-open dialog, answered from inside its own modal run.
class CfgBrowse : public CfgWindow {
  protected:
    // Runs Browse; answer gets the running dialog and answers it.
    void Browse(const std::function<void(Gtk::FileChooserDialog&)>& answer) {
        // Queued before the click, because btnBrowseClick does not return until the dialog is
        // answered; the idle callback then runs inside the dialog's own loop.
        Glib::signal_idle().connect_once([&] {
            Gtk::FileChooserDialog* dialog = window->dlgOpen.Running();
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        // Keeps a test from hanging: after five seconds a dialog still open counts as a failure
        // and is cancelled.
        auto guard = Glib::signal_timeout().connect(
            [&] {
                ADD_FAILURE() << "the dialog was left open";
                if (Gtk::FileChooserDialog* dialog = window->dlgOpen.Running())
                    dialog->response(Gtk::RESPONSE_CANCEL);
                // Stays armed, so a dialog that opens again after the cancel is closed as well.
                return true;
            },
            5000);
        window->btnBrowseClick();
        // Without this the timer could fire in a later loop and report a failure for a dialog that
        // was answered.
        guard.disconnect();
    }

    static void Choose(Gtk::FileChooserDialog& dialog, const std::string& path) {
        dialog.select_filename(path);
        // The chooser loads the folder and selects the file from the main loop, so accepting at
        // once could find nothing selected yet.
        uitest::Drain();
        dialog.response(Gtk::RESPONSE_ACCEPT);
    }
};

TEST_F(CfgBrowse, DialogHasTitleFiltersAndKeepsTheLastChoice) {
    window->show();
    window->edFile.SetText("typed");
    Browse([&](Gtk::FileChooserDialog& dialog) {
        EXPECT_EQ(dialog.get_title(), "Find the OpenArena base config file");
        EXPECT_EQ(static_cast<Gtk::FileChooser&>(dialog).get_action(),
                  Gtk::FILE_CHOOSER_ACTION_OPEN);
        EXPECT_TRUE(dialog.get_resizable());
        std::vector<std::string> names;
        for (const Gtk::FileFilter* f : dialog.list_filters())
            names.push_back(f->get_name());
        EXPECT_EQ(names, (std::vector<std::string>{"OA config file", "Any file"}));
        ASSERT_NE(dialog.get_filter(), nullptr);
        EXPECT_EQ(dialog.get_filter()->get_name(), "OA config file");
        // Which names each choice lists; "Any file" also lists names without a dot.
        const std::vector<std::pair<const char*, std::vector<bool>>> shown = {
            {"q3config.cfg", {true, true}},
            {"autoexec.cfg", {false, true}},
            {"q3config", {false, true}},
        };
        // The two flags follow the order of the filters: autoexec.cfg is hidden by "OA config
        // file" and listed by "Any file".
        for (const auto& [file, expected] : shown) {
            std::vector<bool> got;
            for (Gtk::FileFilter* f : dialog.list_filters()) {
                GtkFileFilterInfo info{};
                // Tells GTK which fields are filled in; a rule that needs another field is not
                // consulted.
                info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
                info.display_name = file;
                got.push_back(gtk_file_filter_filter(f->gobj(), &info));
            }
            EXPECT_EQ(got, expected) << file;
        }
        Choose(dialog, other);
    });
    EXPECT_EQ(window->edFile.Text(), other);
    EXPECT_EQ(model.OAConfigFile(), current) << "Browse stores nothing";

    Browse([&](Gtk::FileChooserDialog& dialog) {
        // Nothing is selected in this second run, so the name can only be the one the dialog
        // opened with.
        EXPECT_EQ(dialog.get_filename(), other);
        dialog.response(Gtk::RESPONSE_CANCEL);
    });
    EXPECT_EQ(window->edFile.Text(), other) << "a cancelled dialog changes nothing";
}

// A file removed after it was picked in the dialog is no answer; the dialog asks again.
TEST_F(CfgBrowse, AChosenFileThatDoesNotExistIsNoAnswer) {
    window->show();
    window->edFile.SetText("typed");
    const std::string doomed = game.Write("doomed/q3config.cfg", "");
    int rounds = 0;
    Browse([&](Gtk::FileChooserDialog& dialog) {
        dialog.select_filename(doomed);
        uitest::Drain();
        ASSERT_EQ(dialog.get_filename(), doomed);
        fs::remove(doomed);
        // Queued before the accept below. If the dialog rejects the missing file and runs again,
        // this callback counts that round and cancels it; had the file been taken, the count would
        // still be 0 when Browse returns.
        Glib::signal_idle().connect_once([&] {
            ++rounds;
            dialog.response(Gtk::RESPONSE_CANCEL);
        });
        dialog.response(Gtk::RESPONSE_ACCEPT);
    });
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(window->edFile.Text(), "typed");
}

} // namespace
