// The name the game holds once it has started. At start-up the game runs default.cfg, then
// q3config.cfg, then autoexec.cfg, each found in the first folder of its search path that holds
// it, through its command buffer, following exec, execq and vstr into further text. Reading the
// same files the same way, with the console's own splitting, gives the name the game will use
// and the command that set it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What the game calls a player whose config sets no name.
extern const char* const GameDefaultName;

// The game's command buffer: a file or vstr text goes in whole with one byte more, in front of
// what is still waiting, or not at all when the sum would pass this ("Cbuf_InsertText
// overflowed"). This is also what stops a file that runs itself: each round leaves a line end
// more behind.
constexpr std::size_t GameCommandBufferBytes = 128 * 1024;

// The folders the game searches for a config file of mod, first to last, under gameDir (the
// folder that holds baseoa and the mods, such as ~/.openarena): the mod's own, then baseoa's.
std::vector<std::string> ChainFolders(const std::string& gameDir, const std::string& mod);

enum class TNameStepKind {
    Value,   // seta, set, sets, setu or the bare setting name, with a value
    Vstr,    // a value command run from the text of a setting (vstr)
    Unset,   // unset name: the game gives its default
    Restart, // cvar_restart: the same
    Reset,   // reset name: back to the value the name was first given
    Toggle,  // toggle name a b ...: the value after the current one in a list
};

// A command that changed the name.
struct TNameStep {
    TNameStepKind kind = TNameStepKind::Value;
    std::string file;     // the config file that holds the command (for Vstr, the vstr command)
    std::size_t line = 0; // its line there, from 1
    std::string via;      // for Vstr, the setting whose text ran
    bool nameSet = true;  // false after Unset and Restart
    std::string name;     // the name right after the step, when nameSet
};

struct TGameName {
    bool known = true;
    std::string name;   // what the game uses; its default UnnamedPlayer when nothing sets one
    std::string reason; // when !known: why the files cannot tell, in the user's words
    bool fromStep = false;
    TNameStep from; // when fromStep: the command that gave the name
    // Every file line whose commands changed the name, once each, ordered by the last time one
    // of them ran: the steps that run after the last one of a file are the ones behind it.
    std::vector<TNameStep> steps;
    std::vector<std::string> files; // every config file the game runs, in the order it first does
};

// The name the game holds after its start-up files, searched in folders. contents, keyed by a
// path as the search builds it (folder + "/" + file), stands in for that file's bytes: what a
// save would write, before it is written. Reads at most GameCommandBufferBytes of any file, and
// gives up with known false where the game would run without end.
TGameName ReadGameName(const std::vector<std::string>& folders,
                       const std::map<std::string, std::string>& contents = {});

// "autoexec.cfg, line 3"; "the text of n1 run by vstr in autoexec.cfg, line 3"; relative to
// gameDir where the file lies under it.
std::string DescribeStep(const TNameStep& step, const std::string& gameDir);
