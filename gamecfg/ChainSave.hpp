// Saving so that the game loads the saved name: what the rest of the game's start-up would make
// of a save into one q3config.cfg, worked out before anything is written, and the rewrite of the
// later commands that would set another name.
#pragma once

#include "gamecfg/GameChain.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Reads the game's start-up as ReadGameName does; the one way the chain is read, so that a test
// can count the readings.
using TChainReader = std::function<TGameName(const std::vector<std::string>& folders,
                                             const std::map<std::string, std::string>& contents)>;
TGameName ReadChain(const std::vector<std::string>& folders,
                    const std::map<std::string, std::string>& contents);

// What the game holds after a save of name into configPath, and what stands in the way.
struct TSavePlan {
    std::string configPath;
    std::string gameDir; // the folder of the mod folders, for describing steps
    TGameName after;     // the game's start-up once configPath holds name
    bool runByGame = true; // false: a file not named q3config.cfg, which the game never runs
    bool loadsName = true;
    // When !loadsName: the later commands that set another name. rewritable holds value
    // commands in files the game never rewrites, which RewriteLaterNames can change; blocking
    // the steps that cannot be rewritten faithfully (vstr, unset, cvar_restart, reset, toggle),
    // and why, when the outcome cannot be known at all or the saved file itself does not run.
    std::vector<TNameStep> rewritable;
    std::vector<TNameStep> blocking;
    std::string blockedWhy;
    // Whether changing the rewritable commands too gives the game name, and the start-up then.
    bool rewriteLoadsName = false;
    TGameName fixed;
};

// The folders the game searches for the start-up files of the mod whose config is configPath
// (<game folder>/<mod>/q3config.cfg), and the path the search gives that file.
std::vector<std::string> ChainFoldersOf(const std::string& configPath);
std::string ChainPathOf(const std::string& configPath);

// The name the game loads at start-up for the mod of configPath, as the files stand.
TGameName ReadGameNameFor(const std::string& configPath, const TChainReader& read = ReadChain);

// Reads configPath and every file concerned, writes nothing.
TSavePlan PlanNameSave(const std::string& configPath, const std::string& name,
                       const TChainReader& read = ReadChain);

// The files of the rewritable steps, each once, in the order they run, with their lines.
struct TLaterFile {
    std::string path;
    std::vector<std::size_t> lines;
};
std::vector<TLaterFile> LaterFiles(const TSavePlan& plan);
