// The folders packaged games keep their files in: each holds baseoa and one folder per mod. A
// home counts as found when its baseoa/q3config.cfg exists; finding them takes a few stat calls
// and lists no folder.
#pragma once

#include "gamecfg/GamePaths.hpp"

#include <string>
#include <vector>

// What the homes are worked out from: the user's HOME and XDG_DATA_HOME.
struct TGamePlaces {
    std::string home;        // empty: the homes under it are looked for under "/"
    std::string xdgDataHome; // empty: home + "/.local/share", as the XDG rules say
    static TGamePlaces FromEnvironment();
};

struct TGameHome {
    std::string kind;         // how the game is installed, as Config names it
    std::string folder;       // the home, without a trailing "/"
    std::string flatpakId;    // the Flatpak app whose sandbox writes it; empty for none
    long long configTime = 0; // when baseoa/q3config.cfg was last modified, in ns

    // folder + "/baseoa/q3config.cfg", the file a first start takes.
    std::string ConfigPath() const;
};

// Every home that exists, in this order (the first of two folders that are one is kept, unless
// it is only a link to the other):
//   ~/.openarena                     Debian's, Ubuntu's and Fedora's launchers (com_homepath
//                                    .openarena) and OpenArena's own engine up to 0.8.8;
//   $XDG_DATA_HOME/OpenArena         OpenArena's engine since 2016, which links ~/.openarena to it;
//   ~/.var/app/ws.openarena.OpenArena/.openarena          its Flatpak (--persist=.openarena);
//   ~/.var/app/io.github.ec_.Quake3e.OpenArena/data/homepath and .../.openarena
//                                    the Quake3e Flatpak's wrapper (fs_homepath);
//   ~/.var/app/org.ioquake3.ioquake3/data/openarena and .../q3a
//                                    the ioquake3 Flatpak (XDG data folder, com_homepath);
//   ~/.q3a                           ioquake3 or Quake3e started for OpenArena without a home.
std::vector<TGameHome> FindGameHomes(const TGamePlaces& places);

// The home whose q3config.cfg the game wrote last, the first of equals; null for none.
const TGameHome* NewestHome(const std::vector<TGameHome>& homes);

// Whether path lies inside folder, links followed on both sides, or inside another mount of the
// same folder.
bool PathLiesIn(const std::string& folder, const std::string& path);
// The same by the folder's identity alone: for a sandbox's view of a folder through
// /proc/<pid>/root, whose path names resolve within the sandbox, not here.
bool FolderHolds(const std::string& folder, const std::string& path);

// The home path lies in (see PathLiesIn); null for none.
const TGameHome* HomeHolding(const std::vector<TGameHome>& homes, const std::string& path);

// CheckConfigFile with the homes found: a first start, or a stored path that has gone, takes the
// NewestHome's config; with no home found, DefaultConfigPath as CheckConfigFile does.
TConfigCheck CheckConfigFileAmong(std::string& oaConfigFile, const std::vector<TGameHome>& homes);

// The Flatpak apps whose sandbox runs OpenArena.
bool IsOpenArenaFlatpak(const std::string& appId);
