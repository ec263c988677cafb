// The name each mod's config file would give the game, for showing beside the mod.
#pragma once

#include <string>

// What the game calls a player whose config sets no name.
extern const char* const GameDefaultName;

struct TModName {
    bool readable = false; // false: the file cannot be read (missing, a folder, no permission)
    std::string name;      // what the game loads: the last name command's value, or its default
};

TModName ReadModName(const std::string& configPath);

// The config file of mod beside the configured oaConfigFile, as Save Select writes it.
std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod);
