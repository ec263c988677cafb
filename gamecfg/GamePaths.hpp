// Where the game keeps its config files, and which module folders beside the configured one hold
// one. Every path is built from the configured file's path, oaConfigFile.
#pragma once

#include "common/uCommon.hpp"

#include <string>

// $HOME/.openarena/baseoa/q3config.cfg; /.openarena/baseoa/q3config.cfg when HOME is unset or
// empty.
std::string DefaultConfigPath();

// True for any existing entry, folders included, with links followed; false for an empty path.
bool ConfigFileExists(const std::string& path);

enum class TConfigCheck {
    Found,         // oaConfigFile names an existing entry
    DefaultChosen, // it did not; DefaultConfigPath, which exists, took its place
    DefaultTaken,  // no path was stored (a first start); DefaultConfigPath, which exists, is it
    NoneFound,     // it did not, and DefaultConfigPath, which took its place, does not exist either
};

// Sets oaConfigFile to DefaultConfigPath when it names nothing.
TConfigCheck CheckConfigFile(std::string& oaConfigFile);

// The parent of the configured file's folder, with its trailing separator; empty when the path
// does not reach that far up.
std::string ModsBaseDir(const std::string& oaConfigFile);

// root + "/" + mod + "/q3config.cfg", the one spelling of a mod's config file. Save Select gives
// the base folder without its trailing separator; the scan gives it as it is, so the path it
// tests holds a doubled "/".
std::string ModConfigPathIn(const std::string& root, const std::string& mod);

// The visible folders under ModsBaseDir that hold a q3config.cfg, sorted by name ignoring the
// case of A to Z, names equal that way in byte order. A folder that cannot be listed gives an
// empty list, silently.
TStringList ScanMods(const std::string& oaConfigFile);
