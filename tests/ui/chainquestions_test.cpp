// Saving when a later start-up file of the game sets another name: the question before anything
// is written, and what Yes, No, Save anyway and Cancel leave on disk and in the game's start-up;
// a name the file cannot hold refused before the running-game question. Needs an X display, a
// temporary folder and /bin/sleep.
#include "app/Startup.hpp"
#include "gamecfg/ChainSave.hpp"
#include "gamecfg/RunningGame.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/StandIn.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The name q3config.cfg starts with. Tests compare the file with this text again to show that a
// save which was cancelled or refused left it untouched.
const std::string kQ3 = "seta name \"Old\"\n";
const std::string kAutoexec = "bind x +attack\nseta name \"FromAutoexec\"\n";
const std::string kSaved = "OpenArena configuration file saved successfully.";

// The whole text is compared, so a change of wording, file path, line number or line break fails
// here. The new name appears with its colour code, just as it was typed.
const std::string kAskText =
    "OpenArena will not start as \"^2Saved\" after this save: later in its start-up,\n"
    "- baseoa/autoexec.cfg, line 2 sets \"FromAutoexec\"\n\n"
    "Change the name there too? Each file changed keeps its old version as a .bak beside it. "
    "\"Save q3config.cfg only\" leaves those files as they are.";
// The recorder's answers are positions in this list: 0 changes the later file too, 1 saves
// q3config.cfg alone, 2 cancels. Reordering the buttons changes what the numbers in the tests
// mean.
const TStringList kAskButtons = {"Change there too", "Save q3config.cfg only", "Cancel"};

class ChainQuestionsTest : public ::testing::Test {
  protected:
    // Both files are on disk before the model is given the config path and before the windows are
    // built, so what they first show already takes autoexec.cfg into account.
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        cfg = dir.Write(".openarena/baseoa/q3config.cfg", kQ3);
        autoexec = dir.Write(".openarena/baseoa/autoexec.cfg", kAutoexec);
        model.SetOAConfigFile(cfg);
        model.SetPlayerName("^2Saved");
        windows = std::make_unique<TWindows>(model, uitest::NoGames());
    }
    // GoogleTest calls this even when SetUp returned early, and windows is still null then.
    void TearDown() override {
        if (windows)
            windows->watch.Drop();
    }

    // Members are destroyed in reverse order: the windows go before the model they were built
    // with, and the folder with its files goes last.
    TTempDir dir;
    std::string cfg, autoexec;
    TModel model;
    std::unique_ptr<TWindows> windows;
};

// Answer 0 rewrites autoexec.cfg as well. The single answer is meant for the question; the Success
// box that follows is just recorded.
TEST_F(ChainQuestionsTest, YesChangesTheLaterFileSoTheGameLoadsTheName) {
    TMessageRecorder recorder;
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0], (TRecordedBox{"Name set elsewhere", kAskText, TMsgKind::Warning}));
    EXPECT_EQ(recorder.boxes[0].buttons, kAskButtons);
    EXPECT_EQ(recorder.boxes[1], (TRecordedBox{"Success", kSaved, TMsgKind::Information}));
    // Only the value inside the quotes differs from kAutoexec; the bind line and the line ends are
    // the same bytes as before.
    EXPECT_EQ(TTempDir::Read(autoexec), "bind x +attack\nseta name \"^2Saved\"\n");
    EXPECT_EQ(TTempDir::Read(autoexec + ".bak"), kAutoexec);
    // Reads the start-up files back from disk, so the result is checked as the name that wins in
    // the end and not just as text in one file.
    EXPECT_EQ(ReadGameNameFor(cfg).name, "^2Saved");
}

// Answer 1 still saves, but the closing box is of the Warning kind and names the file and line
// that will override the saved name.
TEST_F(ChainQuestionsTest, NoSavesQ3configAloneAndSaysWhichNameTheGameKeeps) {
    TMessageRecorder recorder;
    recorder.answers = {1};
    windows->main.btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1],
              (TRecordedBox{"Success",
                            kSaved + "\n\nOpenArena will still start as \"FromAutoexec\" (set by "
                                     "baseoa/autoexec.cfg, line 2).",
                            TMsgKind::Warning}));
    // Both halves matter: q3config.cfg has the new name while autoexec.cfg is untouched. As
    // autoexec.cfg comes later in the start-up, its name is the one read back below.
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^2Saved\"\n");
    EXPECT_EQ(TTempDir::Read(autoexec), kAutoexec);
    EXPECT_EQ(ReadGameNameFor(cfg).name, "FromAutoexec");
}

// One box means that the question was asked and no Success box came after it. Neither file may
// have been written before the answer was known.
TEST_F(ChainQuestionsTest, CancelWritesNothing) {
    TMessageRecorder recorder;
    recorder.answers = {2};
    windows->main.btnSaveCfg.clicked();
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(TTempDir::Read(cfg), kQ3);
    EXPECT_EQ(TTempDir::Read(autoexec), kAutoexec);
}

TEST_F(ChainQuestionsTest, AStepMarlixCannotRewriteIsSaidBeforeSavingAnyway) {
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta n1 \"seta name Cycle\"\nvstr n1\n");
    TMessageRecorder recorder;
    windows->main.btnSaveCfg.clicked(); // the last button: Cancel
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text,
              "OpenArena will not start as \"^2Saved\" after this save: later in its start-up,\n"
              "- the text of n1 run by vstr in baseoa/autoexec.cfg, line 2 sets \"Cycle\"\n\n"
              "Marlix cannot change this for you, so the game will start as \"Cycle\". Save "
              "anyway?");
    EXPECT_EQ(recorder.boxes[0].buttons, (TStringList{"Save anyway", "Cancel"}));
    EXPECT_EQ(TTempDir::Read(cfg), kQ3);

    // Here 0 means "Save anyway", since this question has two buttons. The same recorder goes on
    // counting, so the first question is still in boxes and the closing message is found with
    // back().
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    EXPECT_EQ(recorder.boxes.back().text,
              kSaved + "\n\nOpenArena will still start as \"Cycle\" (set by the text of n1 run by "
                       "vstr in baseoa/autoexec.cfg, line 2).");
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^2Saved\"\n");
}

// Later name commands of q3config.cfg itself are saved with the rest of it: no question.
TEST_F(ChainQuestionsTest, LaterNameCommandsOfQ3configAreSavedWithoutAQuestion) {
    // Takes the name command out of autoexec.cfg, which leaves q3config.cfg as the one file here
    // that sets a name.
    dir.Write(".openarena/baseoa/autoexec.cfg", "bind x +attack\n");
    dir.Write(".openarena/baseoa/q3config.cfg",
              kQ3 + "sets name \"S\"\nSETU NAME \"U\"\nname Two Words\n");
    TMessageRecorder recorder;
    windows->main.btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], (TRecordedBox{"Success", kSaved, TMsgKind::Information}));
    // Each of the four commands keeps its own word and letter case, and just the value is
    // replaced. The unquoted "name Two Words" becomes one quoted value.
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^2Saved\"\nsets name \"^2Saved\"\n"
                                   "SETU NAME \"^2Saved\"\nname \"^2Saved\"\n");
    EXPECT_EQ(ReadGameNameFor(cfg).name, "^2Saved");
}

// Save Select asks once, naming every mod concerned; modA has no autoexec.cfg, so the game runs
// baseoa's, which is changed once for both.
TEST_F(ChainQuestionsTest, SaveSelectAsksOnceForEveryMod) {
    dir.Write(".openarena/modA/q3config.cfg", kQ3);
    dir.Write(".openarena/modB/q3config.cfg", kQ3);
    dir.Write(".openarena/modB/autoexec.cfg", "setu name \"ModB\"\n");
    // No mod is ticked by hand in this test; the results below show that the window starts with
    // the three of them chosen.
    model.SetModList({"baseoa", "modA", "modB"});
    TfrmModSelect window(model, windows->watch);
    uitest::ShowAndWait(window);
    TMessageRecorder recorder;
    recorder.answers = {0};
    window.btnSaveClick();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].text,
              "OpenArena will not start as \"^2Saved\" after this save: later in its start-up,\n"
              "baseoa:\n  - baseoa/autoexec.cfg, line 2 sets \"FromAutoexec\"\n"
              "modA:\n  - baseoa/autoexec.cfg, line 2 sets \"FromAutoexec\"\n"
              "modB:\n  - modB/autoexec.cfg, line 1 sets \"ModB\"\n\n"
              "Change the name there too? Each file changed keeps its old version as a .bak "
              "beside it. \"Save q3config.cfg only\" leaves those files as they are.");
    EXPECT_EQ(recorder.boxes[1].text, "All config files saved successfully.");
    // The backup must hold the text from before the save. Had the shared file been changed once
    // for baseoa and backed up again for modA, the .bak would hold the new name instead.
    EXPECT_EQ(TTempDir::Read(autoexec + ".bak"), kAutoexec);
    for (const char* mod : {"baseoa", "modA", "modB"})
        EXPECT_EQ(ReadGameNameFor(dir / (".openarena/" + std::string(mod) + "/q3config.cfg")).name,
                  "^2Saved")
            << mod;
}

// The status line says whether the game starts with the box's name, and where its own comes
// from; a save brings it up to date.
TEST_F(ChainQuestionsTest, TheStatusLineSaysWhatTheGameStartsWith) {
    // The count is in bytes and includes the colour code: "^2Saved" is 2 + 5 = 7.
    EXPECT_EQ(windows->main.stStatus.Text(),
              "7 of 35 bytes    Not saved yet: the game starts as FromAutoexec (set by "
              "baseoa/autoexec.cfg, line 2).");
    TMessageRecorder recorder;
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    EXPECT_EQ(windows->main.stStatus.Text(), "7 of 35 bytes    The game starts with this name (set "
                                             "by baseoa/autoexec.cfg, line 2).");
    // A file that runs itself has no end to follow, so no name can be given. Setting the same path
    // again must still bring the status line up to date.
    dir.Write(".openarena/baseoa/autoexec.cfg", "exec autoexec.cfg");
    model.SetOAConfigFile(cfg);
    EXPECT_EQ(windows->main.stStatus.Text(),
              "7 of 35 bytes    Game's name unknown: its start-up files run each other over and "
              "over, further than Marlix follows them.");
}

// A name with a double quote gets its refusal, not first the question about the running game.
TEST_F(ChainQuestionsTest, ARefusedNameIsSaidBeforeTheRunningGameQuestion) {
    // A harmless process under the game's name. The scope below accepts its pid alone, so a real
    // game open on the same machine cannot change the result.
    TStandIn game(dir.Path(), "openarena");
    ASSERT_NE(game.pid(), 0);
    windows->watch.SetScope({"/proc", ::getuid(), [&](int pid) { return pid == game.pid(); }});
    // The file writes the name between double quotes, so a quote inside it would end the value
    // early.
    model.SetPlayerName("a\"b");
    TMessageRecorder recorder;
    windows->main.btnSaveCfg.clicked();
    // A question about the running game would have been recorded as a box too. One box with the
    // error caption shows that the name was refused first and that the save stopped there.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "OA Config File Error");
    EXPECT_EQ(TTempDir::Read(cfg), kQ3);
}

} // namespace
