// The name each mod's config file would give the game, for showing beside the mod.
#pragma once

#include <string>

struct TModName {
    bool readable = false; // false: the file cannot be read (missing, a folder, no permission)
    std::string name;      // what the game loads after its whole start-up, or its default
    // Where the name comes from when not from the file itself, in a few words ("set by
    // baseoa/autoexec.cfg, line 3"); or, when the start-up cannot be worked out, why, and name
    // is then the file's own.
    std::string source;
    bool known = true;
};

// The name the game starts with for the mod of configPath (see ReadGameName), for a config file
// that can be read; a file not named q3config.cfg, which the game does not run, gives its own.
TModName ReadModName(const std::string& configPath);

// The config file of mod beside the configured oaConfigFile, as Save Select writes it.
std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod);
