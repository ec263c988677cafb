// What a save says and does where the game's start-up and the windows used to part ways: a later
// file that several mods run, a game that never ran, the line after a save, a file the game does
// not run, a name that cannot be worked out, Mod Select's marks, a later file that is a link to
// one Marlix cannot change. Needs an X display and a temporary folder.
#include "app/Startup.hpp"
#include "gamecfg/ChainSave.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kOld = "seta name \"Old\"\n";

class SaveFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override { UITEST_NEED_DISPLAY(); }
    void TearDown() override {
        if (windows)
            windows->watch.Drop();
    }
    void Open(const std::string& config, const std::string& name) {
        model.SetOAConfigFile(config);
        model.SetPlayerName(name);
        windows = std::make_unique<TWindows>(model, uitest::NoGames());
    }
    std::string Cfg(const std::string& mod) const {
        return dir / (".openarena/" + mod + "/q3config.cfg");
    }
    bool AnyBoxSays(const TMessageRecorder& recorder, const std::string& words) const {
        for (const TRecordedBox& box : recorder.boxes)
            if (box.text.find(words) != std::string::npos)
                return true;
        return false;
    }

    TTempDir dir;
    TModel model;
    std::unique_ptr<TWindows> windows;
};

// Ticking only zmod, the question names the base game and amod, which baseoa/autoexec.cfg starts
// too; the buttons say what they do, and after the first one all three start with the name.
TEST_F(SaveFaultsTest, TheQuestionNamesEveryGameTheChangedFileStarts) {
    for (const char* mod : {"baseoa", "amod", "zmod"})
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", kOld);
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"FromAuto\"\n");
    Open(Cfg("baseoa"), "New");
    model.SetModList({"amod", "baseoa", "zmod"});
    TfrmModSelect window(model, windows->watch);
    uitest::ShowAndWait(window);
    window.clbMods.SetChecked(0, false);
    window.clbMods.SetChecked(1, false);
    TMessageRecorder recorder;
    recorder.answers = {0};
    window.btnSaveClick();
    ASSERT_GE(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].text.find("baseoa/autoexec.cfg also starts the base game and amod: "
                                          "they will start as \"New\" too."),
              std::string::npos)
        << recorder.boxes[0].text;
    EXPECT_EQ(recorder.boxes[0].buttons,
              (TStringList{"Change there too", "Save q3config.cfg only", "Cancel"}));
    for (const char* mod : {"baseoa", "amod", "zmod"})
        EXPECT_EQ(ReadGameNameFor(Cfg(mod)).name, "New") << mod;
}

// Where the game never ran, Save to Config makes its folders as the game does, and the file.
TEST_F(SaveFaultsTest, WithoutTheGamesFoldersSaveToConfigCreatesThem) {
    Open(Cfg("baseoa"), "New");
    EXPECT_NE(windows->main.stStatus.Text().find("Save to Config can create it"), std::string::npos);
    TMessageRecorder recorder;
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].text,
              Cfg("baseoa") + " does not exist yet, nor the folder it goes in (the game has not "
                              "run yet). Create the folders and the file with your name? The "
                              "game fills in the rest when it next starts.");
    EXPECT_EQ(recorder.boxes[1].caption, "Success");
    EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), "seta name \"New\"\n");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const char* folder : {".openarena", ".openarena/baseoa"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0750 & ~mask) << folder;
    }
    EXPECT_EQ(windows->main.stStatus.Text(), "3 of 35 bytes    The game starts with this name.");
}

// After a save that the game does not start with, the line says what was saved and what the
// game starts with; "not saved yet" only while the box differs from the file.
TEST_F(SaveFaultsTest, TheLineAfterASaveSaysWhatWasSavedAndWhatTheGameStartsWith) {
    const std::string cfg = dir.Write(".openarena/baseoa/q3config.cfg", kOld);
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"Other\"\n");
    Open(cfg, "New");
    TMessageRecorder recorder;
    recorder.answers = {1}; // q3config.cfg only
    windows->main.btnSaveCfg.clicked();
    EXPECT_EQ(windows->main.stStatus.Text(),
              "3 of 35 bytes    Saved. The game still starts as Other: baseoa/autoexec.cfg, line 1 "
              "sets it.");
    windows->main.edName.SetText("Newer");
    EXPECT_EQ(windows->main.stStatus.Text(),
              "5 of 35 bytes    Not saved yet: the game starts as Other (set by "
              "baseoa/autoexec.cfg, line 1).");
    // An empty name reads as the game has it; a server adds the player's slot to Nameless.
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"\"\n");
    model.SetOAConfigFile(cfg);
    EXPECT_EQ(windows->main.stStatus.Text(),
              "5 of 35 bytes    Not saved yet: the game starts with an empty name, which servers "
              "show as Nameless followed by the player's slot number, such as Nameless0 (set by "
              "baseoa/autoexec.cfg, line 1).");
}

// A file the game does not run: no claim of what it starts as, here or on the line.
TEST_F(SaveFaultsTest, AFileTheGameDoesNotRunIsSaidSo) {
    const std::string cfg = dir.Write("cfg.cfg", kOld);
    Open(cfg, "New");
    TMessageRecorder recorder;
    windows->main.btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text,
              "OpenArena configuration file saved successfully.\n\nOpenArena does not run cfg.cfg "
              "at start-up, only q3config.cfg, so this save does not change the name it starts "
              "with.");
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"New\"\n");
    EXPECT_EQ(windows->main.stStatus.Text(),
              "3 of 35 bytes    Saved. OpenArena does not run cfg.cfg at start-up, only "
              "q3config.cfg.");
}

// After "q3config.cfg only" in a batch the note names the mod apart from the name; a start-up
// that cannot be worked out is never said with certainty.
TEST_F(SaveFaultsTest, PerModNotesNameTheModAndUnknownStaysUnknown) {
    for (const char* mod : {"baseoa", "zmod"})
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", kOld);
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"FromAuto\"\n");
    Open(Cfg("baseoa"), "New");
    model.SetModList({"baseoa", "zmod"});
    {
        TfrmModSelect window(model, windows->watch);
        uitest::ShowAndWait(window);
        window.clbMods.SetChecked(0, false);
        TMessageRecorder recorder;
        recorder.answers = {1};
        window.btnSaveClick();
        ASSERT_EQ(recorder.boxes.size(), 2u);
        EXPECT_EQ(recorder.boxes[1].text,
                  "All config files saved successfully.\n\nIn zmod, OpenArena will still start as "
                  "\"FromAuto\" (set by baseoa/autoexec.cfg, line 1).");
    }
    dir.Write(".openarena/baseoa/autoexec.cfg", "exec autoexec.cfg");
    model.SetOAConfigFile(Cfg("baseoa"));
    TMessageRecorder recorder;
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    ASSERT_GE(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text.rfind("Marlix cannot tell which name OpenArena will start "
                                           "with after this save",
                                           0),
              0u)
        << recorder.boxes[0].text;
    EXPECT_FALSE(AnyBoxSays(recorder, "will not start as"));
    EXPECT_FALSE(AnyBoxSays(recorder, "will still start as"));
}

// The marks beside the mods follow every change of the name, also rows whose name a later file
// sets.
TEST_F(SaveFaultsTest, ModSelectsMarksFollowEveryChangeOfTheName) {
    for (const char* mod : {"baseoa", "zmod"})
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", kOld);
    dir.Write(".openarena/zmod/autoexec.cfg", "seta name \"Z\"\n");
    Open(Cfg("baseoa"), "Z");
    model.SetModList({"baseoa", "zmod"});
    TfrmModSelect window(model, windows->watch);
    window.OnNamePicked = [&](const std::string& name) { model.SetPlayerName(name); };
    uitest::ShowAndWait(window);
    EXPECT_EQ(window.clbMods.Mark(1), "already set, set by zmod/autoexec.cfg, line 1");
    window.clbModsNoteActivated(0); // "Old" into the box
    EXPECT_EQ(window.clbMods.Mark(0), "already set");
    EXPECT_EQ(window.clbMods.Mark(1), "set by zmod/autoexec.cfg, line 1");
    model.SetPlayerName("Z");
    EXPECT_EQ(window.clbMods.Mark(0), "");
    EXPECT_EQ(window.clbMods.Mark(1), "already set, set by zmod/autoexec.cfg, line 1");
}

// A later file that is a link to a file Marlix cannot change (no new file can be made beside it:
// its folder is read-only, or, for root, which writes there anyway, a folder stands at temp.new):
// the box names the real file with the right advice, and no box claims a success that did not
// happen.
TEST_F(SaveFaultsTest, ALaterFileLinkedToOneThatCannotBeChangedIsToldTruly) {
    const std::string cfg = dir.Write(".openarena/baseoa/q3config.cfg", kOld);
    const std::string real = dir.Write("shared/autoexec.cfg", "seta name \"Shared\"\n");
    const std::string link = dir / ".openarena/baseoa/autoexec.cfg";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    dir.Write("shared/temp.new/inside", "");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), 0555), 0);
    Open(cfg, "New");
    TMessageRecorder recorder;
    recorder.answers = {0};
    windows->main.btnSaveCfg.clicked();
    ::chmod((dir / "shared").c_str(), 0755);
    ASSERT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(recorder.boxes[1],
              (TRecordedBox{"OA Config File Error",
                            "The name in " + real + " (where the link " + link +
                                " leads) could not be changed: Marlix cannot open it, or cannot "
                                "write a new file in its folder. That file was left as it was; "
                                "change the name there yourself, or put a file of your own in "
                                "place of the link.",
                            TMsgKind::Error}));
    EXPECT_EQ(recorder.boxes[2],
              (TRecordedBox{"Saved in part",
                            "The config file was saved, but a later start-up file that sets "
                            "another name could not be changed.\n\nOpenArena will still start as "
                            "\"Shared\" (set by baseoa/autoexec.cfg, line 1).",
                            TMsgKind::Warning}));
    EXPECT_FALSE(AnyBoxSays(recorder, "successfully"));
    EXPECT_EQ(TTempDir::Read(real), "seta name \"Shared\"\n");
}

} // namespace
