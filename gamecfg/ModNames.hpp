// The name each mod's config file would give the game, for showing beside the mod and on the
// main window's status line.
#pragma once

#include "gamecfg/ChainSave.hpp"

#include <cstddef>
#include <string>

struct TModName {
    bool readable = false; // false: the file cannot be read (missing, a folder, no permission)
    bool runByGame = true; // false: a file not named q3config.cfg, which the game never runs
    std::string name;      // what the game loads after its whole start-up, or its default
    // Where the name comes from when not from the file itself, in a few words ("set by
    // baseoa/autoexec.cfg, line 3"); or, when the start-up cannot be worked out, why, and name
    // is then the file's own.
    std::string source;
    std::string setBy; // the same place without "set by " ("baseoa/autoexec.cfg, line 3")
    bool known = true;
    // The name the config file itself holds (its last own name command), and whether it holds one.
    bool fileHoldsName = false;
    std::string fileName;
    // The command that runs last of those that change the name, when the start-up is known and
    // has one (also where the config file itself cannot be read): its file and line.
    std::string lastFile;
    std::size_t lastLine = 0;
};

// The name the game starts with for the mod of configPath (see ReadGameName), for a config file
// that can be read; a file not named q3config.cfg, which the game does not run, gives its own.
// A q3config.cfg costs one reading of the chain through read, and nothing else.
TModName ReadModName(const std::string& configPath, const TChainReader& read = ReadChain);

// The same from a start-up already read (or worked out before a save) for configPath.
TModName ModNameFrom(const std::string& configPath, const TGameName& game);

// The config file of mod beside the configured oaConfigFile, as Save Select writes it: the same
// as ModConfigPathIn(ModsRoot(oaConfigFile), mod), which makes many at less cost.
std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod);
std::string ModsRoot(const std::string& oaConfigFile);
