// Before a save: whether the rest of the game's start-up would set another name after the
// q3config.cfg saved, asked once for every file of the save, and the changes to those later files
// that the player agreed to.
#pragma once

#include "gamecfg/ChainSave.hpp"

#include <string>
#include <vector>

struct TChainTarget {
    std::string label; // the mod, in a batch; empty for the one configured file
    std::string path;
};

struct TChainDecision {
    bool go = true;                 // false after Cancel: nothing may be written
    std::vector<TLaterFile> rewrite; // Yes: the later files to change too
    std::string note;               // for the success box: the name the game will still use
};

// Asks when a save of name into the targets would leave the game starting with another name:
// Yes / No / Cancel when every later step is a value command the files let Marlix change,
// Save anyway / Cancel when one of them cannot be changed. No question when the game loads name.
TChainDecision AskAboutLaterNames(const std::vector<TChainTarget>& targets, const std::string& name);

// Saves name into every later file of decision, each failure with its box, and gives the note for
// the success box of the save.
std::string RewriteLaterNames(const TChainDecision& decision, const std::string& name);
