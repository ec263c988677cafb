// Saving the player name: the one sequence behind Save to Config, Save Select and the save made
// again once the game has quit. From a name and its targets it plans (each target's start-up
// chain, the later files a change would touch and the mods those files start), asks its questions
// through TSaveQuestions, writes, and returns one outcome that the window puts into words.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/ChainSave.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/ModNames.hpp"
#include "gamecfg/RunningGame.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TModel;

// A config file to save into: a mod's q3config.cfg in Save Select, or the configured file.
struct TSaveTarget {
    std::string mod;  // the mod folder in Save Select; empty for the configured file
    std::string path;
};

// One file written or attempted.
struct TFileSave {
    std::string path;
    bool later = false;     // a later start-up file (autoexec.cfg, a file run by exec)
    TSaveResult result;
    std::string realPath;   // the file a link at path leads to; path itself for no link
    bool backupExists = false; // a backup of the old content stands beside the real file
    std::string backupPath;
};

// One target whose start-up would not give the name after the save of its config file.
struct TLaterTarget {
    TSaveTarget target;
    TSavePlan plan;
};

// A later start-up file that Yes would change, and every mod beyond the targets whose start-up
// runs it too (those start with the name after Yes as well), in the order of the mod list.
struct TLaterFileReach {
    std::string path;
    std::vector<std::size_t> lines;
    TStringList alsoStarts; // mod folders, "baseoa" for the base game
};

struct TLaterQuestion {
    std::string name;
    std::vector<TLaterTarget> targets;
    // Every later command can be changed, and then each target's game starts with the name.
    bool canChange = false;
    std::vector<TLaterFileReach> files; // when canChange: what Yes writes
    // Some target's start-up cannot be worked out, before or after the save.
    bool unknown = false;
};

enum class TLaterAnswer {
    ChangeThemToo, // the later files get the name as well
    SaveOnly,      // the targets' config files alone
    Cancel,        // nothing is written
};

// The window's side of a save: its questions, answered by the player, and the progress of a
// batch. Enter gives the first answer of each question, Escape the one that writes nothing.
// A save calls Begins, then Reading before each start-up it reads (every target's, before any
// question), then asks, then writes, and Ends last, however it ended.
class TSaveQuestions {
  public:
    virtual ~TSaveQuestions() = default;
    virtual void Begins() {}
    // done of total start-ups read so far: the windows' chance to answer between two. False
    // stops a save still planning; nothing is written then. (After the writing, when what the
    // targets start with is read again, it stops nothing.)
    virtual bool Reading(std::size_t done, std::size_t total);
    virtual void Ends() {}
    // Asked once for all targets. Without canChange only SaveOnly and Cancel are offered.
    virtual TLaterAnswer AskAboutLaterNames(const TLaterQuestion& question) = 0;
    // The game runs and uses one of the files; false: nothing is written.
    virtual bool AskSaveWhileGameRuns(const std::vector<TGameProcess>& games) = 0;
    // path is missing; makeFolders: its folder is missing too. True: create them.
    virtual bool AskToCreate(const std::string& path, bool makeFolders) = 0;
    // Before the writing, and before each file of a batch (see TBatchStep).
    virtual void WritingBegins() {}
    virtual bool Step(std::size_t done, std::size_t total, const std::string& mod);
    // A file could not be saved; told as it happens, before the batch goes on.
    virtual void FileFailed(const TFileSave&) {}
};

// What knows about running games and saves again once they have quit (the game watch).
class TSaveAfterGame {
  public:
    virtual ~TSaveAfterGame() = default;
    // The running games that use one of paths.
    virtual std::vector<TGameProcess> RunningGames(const TStringList& paths) = 0;
    // Called before the files are written: a save still waiting to be made again into any of
    // paths takes name now, so that whatever it writes later, meanwhile included, is the newest.
    virtual void Supersede(const TStringList& paths, const std::string& name) = 0;
    // After the writing: saved (the paths written) get name again once every game in games
    // has quit.
    virtual void SaveAgainAfter(const std::vector<TGameProcess>& games, const TStringList& saved,
                                const std::string& name) = 0;
};

// Finds no running game and never saves again: for a save with no game to mind (tools, tests).
class TNoRunningGames : public TSaveAfterGame {
  public:
    std::vector<TGameProcess> RunningGames(const TStringList&) override { return {}; }
    void Supersede(const TStringList&, const std::string&) override {}
    void SaveAgainAfter(const std::vector<TGameProcess>&, const TStringList&,
                        const std::string&) override {}
};

// Whether a target's file got the name, and then what the game starts with for it after the
// save (for a target not saved, the model reads it when asked).
struct TTargetOutcome {
    TSaveTarget target;
    bool saved = false;
    TModName start;
};

struct TSaveOutcome {
    enum class TKind {
        Refused,   // the name cannot stand in a config file; why says so, nothing was written
        Cancelled, // a question was answered with Cancel (or the create question with No)
        Done,      // the files were written or attempted
    };
    TKind kind = TKind::Done;
    std::string name;
    std::string why;
    bool batch = false;                 // Save Select with mod folders
    std::vector<TFileSave> files;       // in the order written
    std::vector<TTargetOutcome> targets; // each one attempted, in order (not those of notDone)
    TStringList failed;                 // the config files not saved, in the order attempted
    TStringList notDone;                // mods a stopped batch left, in their order
    std::vector<TStringList> shared;    // mods whose config is one file (see TBatchResult)
    TLaterAnswer later = TLaterAnswer::SaveOnly; // what the later-name question got, if asked
    bool laterAsked = false;
    bool laterFailed = false;           // a later file Yes was to change could not be changed
    // The running games the save was made during: it is made again when they have quit.
    std::vector<TGameProcess> games;
    bool againAfterGame = false;
    bool again = false;                 // this was the save made again after the game quit
    // The run is ending (the model's Ending): a batch stopped before its next file, nothing
    // after it was written, and the ending, not a box, tells what it did (the model's
    // UntoldBatch, which a batch fills as it goes).
    bool ended = false;

    bool AllSaved() const { return kind == TKind::Done && failed.empty() && notDone.empty(); }
};

// The sequence, over the session's model: targets' start names are refreshed from what the save
// worked out, and the files it did not foresee are read again.
class TSaveOperation {
  public:
    TSaveOperation(TModel& model, TSaveQuestions& questions, TSaveAfterGame& afterGame)
        : model_(model), questions_(questions), afterGame_(afterGame) {}

    // Save to Config (one target, the configured file) and Save Select (the ticked mods; with no
    // mod folder the configured file). batch: targets are mods.
    TSaveOutcome Save(const std::string& name, const std::vector<TSaveTarget>& targets, bool batch);

    // The save made again once the game has quit: each path gets its name back, each real file
    // once; no question but the one about creating a file that went.
    TSaveOutcome SaveAgain(const std::vector<std::pair<std::string, std::string>>& pathNames);

  private:
    // makeFolders: a missing folder may be made (asked first), as for the configured file.
    TSaveResult SaveOne(const std::string& path, const std::string& name, bool makeFolders);
    // What a target's plan worked out that the outcome needs: what the game starts with after
    // the save, and after the rewrite of the later files too (none when the start-up runs no
    // file, or nothing was rewritten).
    struct TPlanned {
        bool runByGame = true;
        bool loadsName = true;
        std::optional<TModName> after;
        std::optional<TModName> fixed;
    };
    // Each target's plan, and the question about later names; false when stopped between two
    // readings (see TSaveQuestions::Reading).
    bool PlanLater(const std::string& name, const std::vector<TSaveTarget>& targets,
                   std::vector<TPlanned>& plans, TLaterQuestion& question);

    TModel& model_;
    TSaveQuestions& questions_;
    TSaveAfterGame& afterGame_;
};
