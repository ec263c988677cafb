// Saving the name into several mods' config files with one summary box. Needs a temporary folder.
#include "common/uCommon.hpp"
#include "gamecfg/BatchSave.hpp"
#include "model/Model.hpp"
#include "model/SaveOperation.hpp"
#include "ui/ChainQuestions.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/SaveAsking.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/Reports.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Whole files are compared with these two lines, LF included. NewLine must hold the name SetUp
// gives the model, so changing "Batch" in one place means changing it in the other.
const std::string OldLine = "seta name \"Old\"\n";
const std::string NewLine = "seta name \"Batch\"\n";

// GoogleTest builds a new fixture for each test, so the model, the folder and the recorded boxes
// start afresh; within one test they carry over, which is why the tests that loop over cases clear
// the boxes and write the files again.
class SaveNameToSelectedModsTest : public ::testing::Test {
  protected:
    // Makes three mods whose configs hold the old name. The configured file is baseoa's, and the
    // tests expect the path of any other mod to be its sibling: Cfg("gone") for "gone", though
    // nothing of that name exists here.
    void SetUp() override {
        model.SetPlayerName("Batch");
        for (const char* mod : {"baseoa", "first", "third"})
            dir.Write(std::string(".openarena/") + mod + "/q3config.cfg", OldLine);
        model.SetOAConfigFile(Cfg("baseoa"));
    }
    // The batch as Mod Select runs it, every file and the whole told in boxes.
    void SaveBatch() {
        TSaveAsker asker;
        TNoRunningGames games;
        std::vector<TSaveTarget> targets;
        for (const std::string& mod : model.SelectedMods())
            targets.push_back({mod, model.ModConfigPath(mod)});
        // With no mod selected the batch is one target without a mod name, and Save's last
        // argument is false. NoModSelectedSavesTheConfiguredFile expects the wording for a single
        // file then, not the one for a batch.
        if (targets.empty())
            targets.push_back({"", model.OAConfigFile()});
        ReportSaveOutcome(TSaveOperation(model, asker, games)
                              .Save(model.PlayerName(), targets, !model.SelectedMods().empty()));
    }
    // The / binds before the +, so mod and the rest are appended as plain text: Cfg("first") ends
    // in ".openarena/first/q3config.cfg".
    std::string Cfg(const std::string& mod) const {
        return dir / ".openarena/" + mod + "/q3config.cfg";
    }
    // The box text is compared character for character, so the leading space and the missing one
    // after the full stop count as well.
    static std::string CannotOpen(const std::string& path) {
        return " Th file: " + path +
               " cannot be opened.Please set a valid config file in MARLIX configuration options.";
    }

    TModel model;
    TTempDir dir;
    TMessageRecorder boxes;
};

// Not even the folder of "gone" exists, so its failure is told without an offer to create the
// file; ModWithoutAConfigFileGetsOneWhenTheUserAgrees covers a mod whose folder is there. "third"
// comes after the failure to show that the batch goes on.
TEST_F(SaveNameToSelectedModsTest, FailingMiddleModIsReportedAndTheRestAreSaved) {
    model.SetSelectedMods({"first", "gone", "third"});
    SaveBatch();
    const std::vector<TRecordedBox> expected = {
        {"OA Config File Error", CannotOpen(Cfg("gone")), TMsgKind::Error},
        {"Error", "Error saving config files: \n" + Cfg("gone") + "\n", TMsgKind::Error},
    };
    EXPECT_EQ(boxes.boxes, expected);
    EXPECT_EQ(TTempDir::Read(Cfg("first")), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("third")), NewLine);
    // Being the configured file does not put baseoa into the batch: only selected mods are
    // written.
    EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), OldLine);
    EXPECT_EQ(model.SelectedMods(), (TStringList{"first", "gone", "third"}));
}

// One selection and its outcome. The order of failing matters, as both the expected boxes and the
// list in the summary are built from it.
struct TFailingBatch {
    const char* what;
    TStringList selected;
    std::vector<std::string> failing; // in the order they are attempted
    std::vector<std::string> saved;
};

// Two mods that fail for other reasons than a missing file: a folder stands where the file should
// be (it fails at the first read) and a FIFO does (it is refused at opening). Each shows its box
// when its turn comes, and the one summary lists every failed path in that order.
TEST_F(SaveNameToSelectedModsTest, EveryFailedModIsListedInOneSummary) {
    std::filesystem::create_directories(Cfg("folder"));
    std::filesystem::create_directories(dir / ".openarena/fifo");
    // Opening a FIFO to read normally waits for a writer, and there is none here: a save that
    // opened it that way would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(Cfg("fifo").c_str(), 0644), 0);
    const auto boxOf = [&](const std::string& mod) {
        return mod == "folder"
                   ? TRecordedBox{"OA Config File Error",
                                  " The config file could not be read.No changes "
                                  "were made.",
                                  TMsgKind::Error}
                   : TRecordedBox{"OA Config File Error", CannotOpen(Cfg(mod)), TMsgKind::Error};
    };
    const TFailingBatch cases[] = {
        {"two of four fail",
         {"first", "folder", "third", "fifo"},
         {"folder", "fifo"},
         {"first", "third"}},
        {"all fail", {"fifo", "folder"}, {"fifo", "folder"}, {}},
    };
    for (const TFailingBatch& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has rewritten these files, and a leftover new line would pass for a
        // save. The folder and the FIFO can stay, since no save replaces them.
        for (const char* mod : {"first", "third"})
            dir.Write(std::string(".openarena/") + mod + "/q3config.cfg", OldLine);
        boxes.boxes.clear();
        model.SetSelectedMods(c.selected);
        SaveBatch();
        // For the first case this gives three boxes: the read error of "folder", the refusal of
        // "fifo", then the summary with those two paths, each on a line of its own.
        std::vector<TRecordedBox> expected;
        std::string list;
        for (const std::string& mod : c.failing) {
            expected.push_back(boxOf(mod));
            list += Cfg(mod) + "\n";
        }
        expected.push_back({"Error", "Error saving config files: \n" + list, TMsgKind::Error});
        EXPECT_EQ(boxes.boxes, expected);
        for (const std::string& mod : c.saved)
            EXPECT_EQ(TTempDir::Read(Cfg(mod)), NewLine) << mod;
        EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), OldLine);
        EXPECT_FALSE(std::filesystem::exists(dir / ".openarena/folder/temp.new"));
        EXPECT_EQ(model.SelectedMods(), c.selected);
    }
}

TEST_F(SaveNameToSelectedModsTest, AllSavedGivesOneSuccessBox) {
    model.SetSelectedMods({"baseoa", "third"});
    SaveBatch();
    EXPECT_EQ(boxes.boxes,
              (std::vector<TRecordedBox>{
                  {"Success", "All config files saved successfully.", TMsgKind::Information}}));
    EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("third")), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("first")), OldLine);
}

// A mod whose config is a link to another's shares that file: it is saved once, so its backup
// keeps the file as it was before the batch, and the summary names the mods that share it. A hard
// link is two names that the first save parts, so each name is saved and keeps its own backup.
TEST_F(SaveNameToSelectedModsTest, AConfigSharedThroughALinkIsSavedOnce) {
    const std::string success = "All config files saved successfully.";
    // The summary names the sharing mods in the order of the selection, whichever of them holds
    // the real file: "zmod and baseoa" when zmod was picked first. A selected mod with a file of
    // its own, such as "first", is left out of that sentence.
    const struct {
        const char* what;
        TStringList selected;
        bool hardLink; // zmod's and ymod's files are hard links to baseoa's, not symbolic ones
        std::string summary;
    } cases[] = {
        {"the linked mod last",
         {"baseoa", "first", "zmod"},
         false,
         success + "\n\nbaseoa and zmod share one config file."},
        {"the linked mod first",
         {"zmod", "baseoa"},
         false,
         success + "\n\nzmod and baseoa share one config file."},
        {"three share one file",
         {"ymod", "baseoa", "first", "zmod"},
         false,
         success + "\n\nymod, baseoa and zmod share one config file."},
        {"hard links", {"baseoa", "zmod", "ymod"}, true, success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole folders go, because creating a link fails where the name is already taken, and a
        // backup left by the case before could satisfy the checks below. Removing a link leaves
        // the file it names alone.
        for (const char* mod : {"baseoa", "first", "ymod", "zmod"}) {
            std::filesystem::remove_all(dir / ".openarena/" + mod);
            std::filesystem::create_directories(dir / ".openarena/" + mod);
        }
        // Has to come before the links: a hard link can only be made to a file that exists.
        dir.Write(".openarena/baseoa/q3config.cfg", OldLine);
        dir.Write(".openarena/first/q3config.cfg", OldLine);
        for (const char* mod : {"ymod", "zmod"}) {
            // The symbolic link's text is resolved from the folder the link is in, so
            // "../baseoa/q3config.cfg" inside zmod leads to .openarena/baseoa/q3config.cfg.
            if (c.hardLink)
                std::filesystem::create_hard_link(Cfg("baseoa"), Cfg(mod));
            else
                std::filesystem::create_symlink("../baseoa/q3config.cfg", Cfg(mod));
        }
        boxes.boxes.clear();
        model.SetSelectedMods(c.selected);
        SaveBatch();
        EXPECT_EQ(boxes.boxes,
                  (std::vector<TRecordedBox>{{"Success", c.summary, TMsgKind::Information}}));
        EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), NewLine);
        EXPECT_EQ(TTempDir::Read(Cfg("baseoa") + ".bak"), OldLine) << "the config before the batch";
        for (const char* mod : {"ymod", "zmod"}) {
            const bool selected =
                std::find(c.selected.begin(), c.selected.end(), mod) != c.selected.end();
            // Checked for mods outside the selection too: a save must write through a symbolic
            // link and leave it a link, not put a plain file in its place.
            EXPECT_EQ(std::filesystem::is_symlink(Cfg(mod)), !c.hardLink) << mod;
            if (c.hardLink && selected) {
                EXPECT_EQ(TTempDir::Read(Cfg(mod)), NewLine) << mod;
                EXPECT_EQ(TTempDir::Read(Cfg(mod) + ".bak"), OldLine) << mod;
            }
        }
    }
}

// A shared file that cannot be saved is tried once: one box, one path in the summary.
TEST_F(SaveNameToSelectedModsTest, ASharedConfigThatFailsIsTriedOnce) {
    std::filesystem::create_directories(dir / ".openarena/fifo");
    std::filesystem::create_directories(dir / ".openarena/zmod");
    ASSERT_EQ(::mkfifo(Cfg("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("../fifo/q3config.cfg", Cfg("zmod"));
    model.SetSelectedMods({"fifo", "first", "zmod"});
    SaveBatch();
    // The path reported is that of the first selected mod, not the link's. The two LFs after it
    // end the path's line and leave one blank line before the sentence on sharing.
    const std::vector<TRecordedBox> expected = {
        {"OA Config File Error", CannotOpen(Cfg("fifo")), TMsgKind::Error},
        {"Error",
         "Error saving config files: \n" + Cfg("fifo") + "\n\nfifo and zmod share one config file.",
         TMsgKind::Error},
    };
    EXPECT_EQ(boxes.boxes, expected);
    EXPECT_EQ(TTempDir::Read(Cfg("first")), NewLine);
}

// Moving the configured file to other/mod makes other/ the folder the mods are looked up in, so
// "first" now means other/first. The file of the same name under .openarena must keep its old
// line.
TEST_F(SaveNameToSelectedModsTest, BaseFolderIsTakenAtTheTimeOfTheCall) {
    dir.Write("other/mod/q3config.cfg", OldLine);
    dir.Write("other/first/q3config.cfg", OldLine);
    model.SetOAConfigFile(dir / "other/mod/q3config.cfg");
    model.SetSelectedMods({"first"});
    SaveBatch();
    EXPECT_EQ(TTempDir::Read(dir / "other/first/q3config.cfg"), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("first")), OldLine);
}

TEST_F(SaveNameToSelectedModsTest, NoModSelectedSavesTheConfiguredFile) {
    SaveBatch();
    EXPECT_EQ(boxes.boxes, (std::vector<TRecordedBox>{
                               {"Success", "OpenArena configuration file saved successfully.",
                                TMsgKind::Information}}));
    EXPECT_EQ(TTempDir::Read(Cfg("baseoa")), NewLine);

    // A configured file whose folder is missing: the folders and the file are offered; No
    // writes nothing.
    boxes.boxes.clear();
    // No answer is queued in boxes.answers; the test counts on the recorder then not agreeing to
    // the offer. A single box also means that no summary follows a refusal.
    model.SetOAConfigFile(Cfg("gone"));
    SaveBatch();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "OA Config File");
    EXPECT_FALSE(std::filesystem::exists(dir / ".openarena/gone"));
}

// The name is the same for every file, so one box has to do for three mods, with no summary after
// it and no file changed. In a line such as seta name "a"b" the inner quote would end the value
// early.
TEST_F(SaveNameToSelectedModsTest, NameTheFileCannotHoldIsRefusedOnceForTheBatch) {
    model.SetSelectedMods({"baseoa", "first", "third"});
    for (const std::string& name :
         {std::string("a\"b"), std::string(1011, 'A'), std::string(100 * 1024, 'p')}) {
        // The trace gives the length instead of the name: 3, 1011 or 102400.
        SCOPED_TRACE(name.size());
        boxes.boxes.clear();
        model.SetPlayerName(name);
        SaveBatch();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "OA Config File Error");
        EXPECT_EQ(boxes.boxes[0].kind, TMsgKind::Error);
        for (const char* mod : {"baseoa", "first", "third"})
            EXPECT_EQ(TTempDir::Read(Cfg(mod)), OldLine) << mod;
    }
}

TEST_F(SaveNameToSelectedModsTest, ModWithoutAConfigFileGetsOneWhenTheUserAgrees) {
    // Writing a readme makes the mod's folder without a config in it, which is what brings up the
    // question.
    dir.Write(".openarena/fresh/readme", "");
    dir.Write(".openarena/declined/readme", "");
    model.SetSelectedMods({"first", "fresh", "declined"});
    // Answers are button numbers, used in the order of asking: 0 is "Create" for fresh, 1 is
    // "Don't save" for declined. "first" has its file and uses up none.
    boxes.answers = {0, 1};
    SaveBatch();
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, Cfg("fresh") +
                                       " does not exist yet. Create it with your name? "
                                       "The game fills in the rest when it next starts.");
    EXPECT_EQ(boxes.boxes[1].buttons, (TStringList{"Create", "Don't save"}));
    // Declining counts as a failure in the summary but gets no error box of its own, hence three
    // boxes: two questions and this one.
    EXPECT_EQ(boxes.boxes[2],
              (TRecordedBox{"Error", "Error saving config files: \n" + Cfg("declined") + "\n",
                            TMsgKind::Error}));
    EXPECT_EQ(TTempDir::Read(Cfg("first")), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("fresh")), NewLine);
    EXPECT_EQ(TTempDir::Read(Cfg("declined")), "");
}

// stopAt counts from 0 and is also the index of the first mod left undone: with 1, selected[0] is
// attempted and everything from selected[1] on is listed as not saved.
struct TStoppedBatch {
    const char* what;
    TStringList selected;
    std::size_t stopAt; // the step that answers false
    TStringList saved;  // rewritten; every other selected file keeps its old line
    TRecordedBox summary;
};

// A batch stopped between two files: the files saved before stay saved, the mod asked about and
// the ones after it are not touched, and the one summary names them.
TEST_F(SaveNameToSelectedModsTest, StoppedBatchKeepsWhatItSavedAndListsTheRest) {
    // The summary lists at most twenty names and counts the others: of m0 to m24, m0 to m19 are
    // named and 25 - 20 gives "and 5 more". These mods have no folders, which does not matter as
    // the batch stops before the first.
    TStringList many;
    for (int i = 0; i < 25; ++i)
        many.push_back("m" + std::to_string(i));
    std::string firstTwenty;
    for (int i = 0; i < 20; ++i)
        firstTwenty += "m" + std::to_string(i) + "\n";
    // A stop alone is told as information. Once a file has failed, the box is an error that lists
    // the failed paths first and the mods not reached after them.
    const TStoppedBatch cases[] = {
        {"stopped before the second",
         {"first", "baseoa", "third"},
         1,
         {"first"},
         {"Saving stopped", "Saving was stopped. Not saved:\nbaseoa\nthird\n",
          TMsgKind::Information}},
        {"a failure before the stop",
         {"gone", "first", "third"},
         2,
         {"first"},
         {"Error",
          "Error saving config files: \n" + Cfg("gone") +
              "\n\nSaving was stopped. Not saved:\nthird\n",
          TMsgKind::Error}},
        {"thousands left are counted",
         many,
         0,
         {},
         {"Saving stopped", "Saving was stopped. Not saved:\n" + firstTwenty + "and 5 more\n",
          TMsgKind::Information}},
    };
    for (const TStoppedBatch& c : cases) {
        for (const char* mod : {"baseoa", "first", "third"})
            dir.Write(std::string(".openarena/") + mod + "/q3config.cfg", OldLine);
        boxes.boxes.clear();
        std::vector<std::string> asked;
        // A local class cannot use the local variables around it, so the override passes the call
        // on to a function object that can capture them. It must be set before Save runs, as
        // calling an empty std::function throws.
        struct TStopping : TSaveAsker {
            std::function<bool(std::size_t, std::size_t, const std::string&)> step;
            bool Step(std::size_t done, std::size_t total, const std::string& mod) override {
                return step(done, total, mod);
            }
        } asker;
        // done counts files attempted, not files saved: in the second case "third" is asked about
        // with done at 2, although "gone" failed. That is why it can index the selection.
        asker.step = [&](std::size_t done, std::size_t total, const std::string& mod) {
            EXPECT_EQ(total, c.selected.size()) << c.what;
            EXPECT_EQ(mod, c.selected[done]) << c.what;
            asked.push_back(mod);
            return done < c.stopAt;
        };
        std::vector<TSaveTarget> targets;
        for (const std::string& mod : c.selected)
            targets.push_back({mod, model.ModConfigPath(mod)});
        TNoRunningGames games;
        const TSaveOutcome result =
            TSaveOperation(model, asker, games).Save(model.PlayerName(), targets, true);
        // One question for each file attempted and one for the file where the answer was false;
        // after that nothing more is asked.
        EXPECT_EQ(asked.size(), c.stopAt + 1) << c.what;
        EXPECT_EQ(result.notDone,
                  TStringList(c.selected.begin() + static_cast<std::ptrdiff_t>(c.stopAt),
                              c.selected.end()))
            << c.what;
        ReportSaveOutcome(result);
        ASSERT_FALSE(boxes.boxes.empty()) << c.what;
        // Only the last box is compared, because a file that fails, like "gone", shows its own box
        // before the summary.
        EXPECT_EQ(boxes.boxes.back(), c.summary) << c.what;
        for (const char* mod : {"baseoa", "first", "third"}) {
            const bool saved = std::count(c.saved.begin(), c.saved.end(), mod) > 0;
            EXPECT_EQ(TTempDir::Read(Cfg(mod)), saved ? NewLine : OldLine) << c.what << ": " << mod;
        }
    }
}

// The record a run's end reads when it comes in the middle of a batch: at each step it holds
// every file the batch is to write and, for those attempted, whether it holds the name now; a
// mod whose config links to a file saved earlier counts as saved with it.
TEST_F(SaveNameToSelectedModsTest, TheRecordFollowsTheBatchFileByFile) {
    std::filesystem::create_directories(dir / ".openarena/zmod");
    std::filesystem::create_symlink("../first/q3config.cfg", Cfg("zmod"));
    const TStringList selected = {"first", "gone", "zmod", "third"};
    // The record keeps each mod's own path: zmod stands there under its link, not under the file
    // of "first" that it leads to.
    const TStringList paths = {Cfg("first"), Cfg("gone"), Cfg("zmod"), Cfg("third")};
    // One entry for each attempt: "first" saved, "gone" failed, zmod saved by way of "first".
    // "third" has none, since the step function stops the batch at done == 3.
    const std::vector<bool> outcomes = {true, false, true};
    TBatchSoFar record;
    // Stale content shows that the record is filled anew before the first step: at done == 0 it
    // must already hold the four paths and no outcome.
    record.paths = {"left over from the batch before"};
    SaveNameToSelectedMods(
        selected, model.OAConfigFile(), model.PlayerName(), SaveNameAsking,
        [&](std::size_t done, std::size_t, const std::string&) {
            EXPECT_EQ(record.paths, paths);
            EXPECT_EQ(record.saved,
                      std::vector<bool>(outcomes.begin(),
                                        outcomes.begin() + static_cast<std::ptrdiff_t>(done)));
            return done < 3;
        },
        &record);
    EXPECT_EQ(record.paths, paths);
    EXPECT_EQ(record.saved, outcomes);
    EXPECT_EQ(TTempDir::Read(Cfg("third")), OldLine);

    // Without a selection the record holds just the configured file, and with no step function
    // given the batch runs to its end.
    SaveNameToSelectedMods({}, model.OAConfigFile(), model.PlayerName(), SaveNameAsking, {},
                           &record);
    EXPECT_EQ(record.paths, TStringList{model.OAConfigFile()});
    EXPECT_EQ(record.saved, std::vector<bool>{true});

    // The record still holds the result of the call above, so this also shows that a refused name
    // empties it.
    SaveNameToSelectedMods(selected, model.OAConfigFile(), "a\"b", SaveNameAsking, {}, &record);
    EXPECT_TRUE(record.Empty()) << "a refused name writes nothing";
}

} // namespace
