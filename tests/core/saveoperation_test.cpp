// The save as one operation over the model, without any window: how often it reads the game's
// start-up, what it hands the model, what it asks through its questions, and the running game's
// own name. Needs a temporary folder.
#include "model/Model.hpp"
#include "model/SaveOperation.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/ChainQuestions.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Questions answered by the test, each one recorded.
struct TScripted : TSaveQuestions {
    TLaterAnswer later = TLaterAnswer::Cancel;
    std::vector<TLaterQuestion> asked;
    std::vector<std::size_t> readings;             // done, at each Reading
    std::size_t stopAt = std::size_t(-1);          // Reading answers false from this many on
    std::function<void()> atStop;                  // runs there first
    int begins = 0, ends = 0;
    void Begins() override { ++begins; }
    void Ends() override { ++ends; }
    bool Reading(std::size_t done, std::size_t) override {
        readings.push_back(done);
        if (done < stopAt)
            return true;
        if (atStop)
            atStop();
        return false;
    }
    TLaterAnswer AskAboutLaterNames(const TLaterQuestion& q) override {
        asked.push_back(q);
        return later;
    }
    bool AskSaveWhileGameRuns(const std::vector<TGameProcess>&) override { return true; }
    bool AskToCreate(const std::string&, bool) override { return true; }
};

class SaveOperationTest : public ::testing::Test {
  protected:
    TTempDir dir;
    int reads = 0;
    std::map<std::string, int> fromDisk; // by file: how often a reading took it from the disk
    TModel model{[this](const std::vector<std::string>& folders,
                        const std::map<std::string, std::string>& contents) {
        ++reads;
        TGameName game = ReadChain(folders, contents);
        for (const std::string& file : game.files)
            if (contents.count(file) == 0)
                ++fromDisk[file];
        return game;
    }};
    TScripted questions;
    TNoRunningGames games;
};

// The start-up is read once per change: once by the plan of a save, which the model then keeps,
// and once after the config file changes, however often the windows ask.
TEST_F(SaveOperationTest, TheStartUpIsReadOncePerChange) {
    const std::string cfg = dir.Write(".openarena/baseoa/q3config.cfg", "seta name \"Old\"\n");
    model.SetOAConfigFile(cfg);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.StartName(cfg).name, "Old");
    EXPECT_EQ(reads, 1);

    reads = 0;
    const TSaveOutcome outcome = TSaveOperation(model, questions, games).Save("New", {{"", cfg}}, false);
    ASSERT_TRUE(outcome.AllSaved());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.StartName(cfg).name, "New");
    EXPECT_EQ(reads, 1) << "the plan's reading only";
    EXPECT_TRUE(questions.asked.empty());

    reads = 0;
    model.SetOAConfigFile(cfg);
    model.StartName(cfg);
    model.StartName(cfg);
    EXPECT_EQ(reads, 1);
}

// Start-up as the program runs it (the settings' path, the check of that path with its mod scan,
// the name read from it, the scan's list arriving after the first paint) reads the start-up once.
TEST_F(SaveOperationTest, StartUpReadsTheStartUpOnce) {
    const std::string cfg = dir.Write(".openarena/baseoa/q3config.cfg", "seta name \"Old\"\n");
    dir.Write(".openarena/amod/q3config.cfg", "seta name \"Mod\"\n");
    model.SetOAConfigFile(cfg);
    EXPECT_EQ(model.StartName(cfg).name, "Old"); // the status line, as the path is set
    model.CheckConfigFile();
    model.ReadNameFromConfig();
    EXPECT_EQ(model.PlayerName(), "Old");
    EXPECT_EQ(model.ModList(), (TStringList{"amod", "baseoa"}));
    EXPECT_EQ(model.StartName(cfg).name, "Old");
    EXPECT_EQ(reads, 1);
}

// The question holds every file Yes changes and the mods beyond the targets those start; the
// outcome holds each file written with its backup, and what each target starts with.
TEST_F(SaveOperationTest, TheOutcomeHoldsEachFileAndWhatEachTargetStartsWith) {
    for (const char* mod : {"baseoa", "amod", "zmod"})
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", "seta name \"Old\"\n");
    const std::string autoexec = dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"A\"\n");
    model.SetOAConfigFile(dir / ".openarena/baseoa/q3config.cfg");
    model.SetModList({"amod", "baseoa", "zmod"});
    questions.later = TLaterAnswer::ChangeThemToo;
    const TSaveOutcome outcome = TSaveOperation(model, questions, games)
                                     .Save("New", {{"zmod", model.ModConfigPath("zmod")}}, true);
    ASSERT_EQ(questions.asked.size(), 1u);
    ASSERT_EQ(questions.asked[0].files.size(), 1u);
    EXPECT_EQ(questions.asked[0].files[0].path, autoexec);
    EXPECT_EQ(questions.asked[0].files[0].alsoStarts, (TStringList{"baseoa", "amod"}));
    ASSERT_EQ(outcome.files.size(), 2u);
    EXPECT_FALSE(outcome.files[0].later);
    EXPECT_TRUE(outcome.files[1].later);
    for (const TFileSave& file : outcome.files) {
        EXPECT_TRUE(file.result.Ok()) << file.path;
        EXPECT_TRUE(file.backupExists) << file.path;
    }
    ASSERT_EQ(outcome.targets.size(), 1u);
    EXPECT_EQ(outcome.targets[0].start.name, "New");
    EXPECT_EQ(model.StartName(model.ModConfigPath("amod")).name, "New");
}

// A save takes each start-up file from the disk once: the plan's reading of the rewritten later
// files takes the other files as the first reading found them, and the mods a changed file also
// starts are the model's, read when Mod Select showed them.
TEST_F(SaveOperationTest, ASaveReadsEachFileOnce) {
    for (const char* mod : {"baseoa", "amod", "zmod"})
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", "seta name \"Old\"\n");
    const std::string defaults = dir.Write(".openarena/baseoa/default.cfg", "bind x jump\n");
    const std::string autoexec = dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"A\"\n");
    model.SetOAConfigFile(dir / ".openarena/baseoa/q3config.cfg");
    model.SetModList({"amod", "baseoa", "zmod"});
    for (const char* mod : {"amod", "baseoa", "zmod"}) // as Mod Select shows them
        EXPECT_EQ(model.StartName(model.ModConfigPath(mod)).name, "A");
    fromDisk.clear();
    questions.later = TLaterAnswer::ChangeThemToo;
    const TSaveOutcome outcome = TSaveOperation(model, questions, games)
                                     .Save("New", {{"zmod", model.ModConfigPath("zmod")}}, true);
    ASSERT_TRUE(outcome.AllSaved());
    ASSERT_EQ(questions.asked.size(), 1u);
    ASSERT_EQ(questions.asked[0].files.size(), 1u);
    EXPECT_EQ(questions.asked[0].files[0].alsoStarts, (TStringList{"baseoa", "amod"}));
    EXPECT_EQ(fromDisk, (std::map<std::string, int>{{defaults, 1}, {autoexec, 1}}));
    EXPECT_EQ(TTempDir::Read(autoexec), "seta name \"New\"\n");
}

// A save stops between two readings of its plan (Cancel in the progress window, or the end of the
// run) with nothing written; either way the window's side hears the end of it.
TEST_F(SaveOperationTest, AStopBetweenTwoReadingsWritesNothing) {
    TStringList mods;
    std::vector<TSaveTarget> targets;
    for (const char* mod : {"amod", "bmod", "cmod", "dmod"}) {
        dir.Write(".openarena/" + std::string(mod) + "/q3config.cfg", "seta name \"Old\"\n");
        mods.push_back(mod);
    }
    model.SetOAConfigFile(dir / ".openarena/amod/q3config.cfg");
    model.SetModList(mods);
    for (const std::string& mod : mods)
        targets.push_back({mod, model.ModConfigPath(mod)});
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the run ends" : "Cancel");
        questions = {};
        questions.stopAt = 2;
        if (ending)
            questions.atStop = [this] { model.SetEnding(); };
        reads = 0;
        const TSaveOutcome outcome = TSaveOperation(model, questions, games).Save("New", targets, true);
        EXPECT_EQ(outcome.kind, TSaveOutcome::TKind::Cancelled);
        EXPECT_EQ(outcome.ended, ending);
        EXPECT_TRUE(outcome.files.empty());
        EXPECT_EQ(reads, 2);
        EXPECT_EQ(questions.readings, (std::vector<std::size_t>{0, 1, 2}));
        EXPECT_EQ(questions.begins, 1);
        EXPECT_EQ(questions.ends, 1);
        EXPECT_TRUE(model.UntoldBatch().Empty());
        for (const std::string& mod : mods)
            EXPECT_EQ(TTempDir::Read(model.ModConfigPath(mod)), "seta name \"Old\"\n") << mod;
    }
}

// A game started with its own name on the command line keeps that name while it runs and at
// every start from the same launcher: the question before the save and the box after say so.
TEST_F(SaveOperationTest, AGameStartedWithItsOwnNameIsSaidToKeepIt) {
    TGameProcess game(42, 7);
    game.setsName = true;
    game.name = "Launcher";
    const std::string note =
        "The running game was started with the name \"Launcher\" on its command line: that name "
        "wins while it runs, and at every start from that launcher, whatever the config files "
        "hold.";
    EXPECT_EQ(CommandLineNameNote({game}), note);
    EXPECT_EQ(CommandLineNameNote({TGameProcess(43, 8)}), "");
    TMessageRecorder recorder;
    TSaveAsker().AskSaveWhileGameRuns({game});
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].text.find("\n\n" + note), std::string::npos);
}

} // namespace
