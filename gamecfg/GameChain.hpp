// The name the game holds once it has started. At start-up the game runs default.cfg, then
// q3config.cfg, then autoexec.cfg, each found in the first folder of its search path that holds
// it, through its command buffer, following exec, execq and vstr into further text; what a wait
// holds back runs after the next file, or in the frames after start-up. Reading the same files
// the same way, with the console's own splitting, gives the name the game will use and the
// command that set it.
#pragma once

#include "gamecfg/CommandBuffer.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What the game calls a player whose config sets no name.
extern const char* const GameDefaultName;


// The work one read does at most, in units of about a byte handled: each byte read from a file,
// put into the command buffer, taken from it or looked at ahead is one, each command run
// CommandWork more. Past it the read gives up with known false. The game's own q3config.cfg
// takes 60,000 of it, a file that runs itself 264,000; the costliest homes of
// bench/chain_read_bench stop within a frame.
constexpr std::size_t MaxChainWork = 1u << 20;
constexpr std::size_t CommandWork = 100;

// The folders the game searches for a config file of mod, first to last, under gameDir (the
// folder that holds baseoa and the mods, such as ~/.openarena): the mod's own, then baseoa's,
// each followed by the folders in it that the game reads like paks ("*.pk3dir"), by name from
// last to first as the game sorts them. Paks (.pk3 files) are not looked into.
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
    std::size_t work = 0; // what the read did, in the units of MaxChainWork
    // The text of each file the read took from the disk (not from contents) as it ran it, up to
    // its first NUL, within the read's bound on kept texts: another read of the same files can
    // take them as contents instead of reading them again.
    std::map<std::string, std::string> texts;
};

// The name the game holds after its start-up files, searched in folders. contents, keyed by a
// path as the search builds it (folder + "/" + file), stands in for that file's bytes: what a
// save would write, before it is written. Reads at most GameCommandBufferBytes of any file, does
// at most MaxChainWork, and gives up with known false where the game would run without end or
// where the name keeps changing while the game runs.
TGameName ReadGameName(const std::vector<std::string>& folders,
                       const std::map<std::string, std::string>& contents = {});

// "autoexec.cfg, line 3"; "the text of n1 run by vstr in autoexec.cfg, line 3"; relative to
// gameDir where the file lies under it.
std::string DescribeStep(const TNameStep& step, const std::string& gameDir);
// path relative to gameDir where it lies under it ("baseoa/autoexec.cfg"), else path as it is.
std::string RelativeToGame(const std::string& path, const std::string& gameDir);
