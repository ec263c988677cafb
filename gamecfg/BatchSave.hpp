// Writing a player name into the config file of every selected mod. The caller tells the user
// what happened: each file's outcome as it comes, through saveOne, and the whole in the result.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/ConfigRewrite.hpp"

#include <functional>
#include <string>
#include <vector>

struct TBatchResult {
    enum class TKind {
        Refused, // the name cannot stand in a config file; why says so, nothing was written
        OneFile, // no mod was selected: the configured file alone was saved, giving oneFile
        Mods,    // every selected mod was attempted; failed lists the paths not saved
    };
    TKind kind = TKind::Mods;
    std::string why;
    TSaveResult oneFile;
    TStringList failed;  // in the order attempted
    TStringList notDone; // mods never attempted because the batch was stopped, in their order
    // Mods whose config is one file, reached through links: each list in the order the mods came,
    // the first the mod whose path was saved (once, for all of them). Only lists of two or more.
    std::vector<TStringList> shared;
};

// Saves name into one file and hands back what happened; the caller's turn to answer a question
// the save raises (such as creating a missing file) and to report a failure.
using TSaveOne = std::function<TSaveResult(const std::string& path, const std::string& name)>;

// Asked before each selected mod, with how many came before it, how many there are and the mod;
// false stops the batch there: that mod and every one after it are left as they are, in notDone.
// The caller's chance to show progress and to let its window answer between two files.
using TBatchStep = std::function<bool(std::size_t done, std::size_t total, const std::string& mod)>;

// A batch as far as it has come, brought up to date after each file while it runs, so that a run
// that ends in the middle of it (when nothing after the batch may run) can still say which files
// got the name. Empty when no batch was started.
struct TBatchSoFar {
    std::string name;        // being saved
    TStringList paths;       // the file of each selected mod (or the configured one), in order
    std::vector<bool> saved; // of paths[0, saved.size()), the ones attempted: holds the name now
    bool Empty() const { return paths.empty(); }
};

// Every selected mod is attempted, also after a failure, and each real file once: a mod whose
// config is, through links, a file saved (or failed) earlier in the batch joins that one's entry
// in shared instead, so the file's backup keeps it as it was before the batch. With no mod
// selected, oaConfigFile is saved instead. A name the game's file cannot hold is refused once for
// the whole batch, leaving soFar empty; else soFar, when given, follows the batch file by file.
TBatchResult SaveNameToSelectedMods(const TStringList& selectedMods,
                                    const std::string& oaConfigFile, const std::string& name,
                                    const TSaveOne& saveOne, const TBatchStep& step = {},
                                    TBatchSoFar* soFar = nullptr);
