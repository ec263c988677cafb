// Finding a running OpenArena of this user through /proc: the game rewrites its config file when
// it quits, which would undo a save made while it runs.
#pragma once

#include "platform/Environment.hpp"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// One process, told apart from a later one that reuses its id by the time it started.
struct TGameProcess {
    TGameProcess(int id = 0, unsigned long long started = 0) : pid(id), startTime(started) {}
    int pid = 0;
    unsigned long long startTime = 0; // field 22 of /proc/<pid>/stat
    // A name its command line sets (+set name X): it wins over every config file while the game
    // runs, and again at every start with the same command line.
    bool setsName = false;
    std::string name;
};

// The engines that packaged games start, by the name of the program file. Sources: Debian's
// /usr/games/openarena (/usr/lib/ioquake3/ioquake3), Fedora's openarena.sh (/usr/bin/quake3, the
// ioquake3 client as Fedora's quake3 package installs it, with quake3-smp), OpenArena's engine
// (openarena.<arch>, renamed openarena by flathub/ws.openarena.OpenArena), Quake3e's Makefile
// (quake3e.<arch>, dedicated server quake3e.ded.<arch>) as flathub/io.github.ec_.Quake3e.OpenArena
// starts it. Dedicated servers (ioq3ded, oa_ded, quake3e.ded) write no player config.
enum class TEngine {
    None,
    OpenArena, // openarena, openarena.x86_64, ...
    Ioquake3,  // ioquake3, ioquake3.x86_64, quake3, quake3-smp
    Quake3e,   // quake3e.x64, quake3e.aarch64, ... but not quake3e.ded.*
};
TEngine EngineOf(const std::string& exeName);

// True for a game client of OpenArena: OpenArena's engine; ioquake3 started with com_basegame
// baseoa or com_homepath .openarena (as Debian's and Fedora's launchers start it); Quake3e
// started with fs_basegame baseoa (as its Flatpak's wrapper starts it). Settings are read as the
// engine's set reads them (see GameHomeFolders).
bool IsGameClient(const std::string& exeName, const std::vector<std::string>& args);

// Where a scan looks: the process table at root, this user's processes. Tests point it at a fake
// or empty /proc tree, or keep it to their own stand-ins.
struct TProcScope {
    std::string root = "/proc";
    uid_t uid = CurrentUserId();
    std::function<bool(int pid)> consider; // null: every process
    bool exitFds = true; // false: OpenExitFd refuses, as on a kernel without pidfd_open
};

// A running game client as the scan sees it.
struct TGameRun {
    TGameProcess process;
    std::string flatpakId; // from the sandbox's /.flatpak-info; empty outside one
    // The folders, outside any sandbox, that may be its home; empty when none can be known.
    std::vector<std::string> folders;
    // In a sandbox, the same folders as it sees them, through /proc/<pid>/root.
    std::vector<std::string> views;
    std::string mod; // fs_game from its arguments; empty: baseoa
};

// The game clients in scope that run now with the scope's user as their real user: those
// IsGameClient takes, and any of the engines in an OpenArena Flatpak.
std::vector<TGameRun> DescribeRunningGames(const TProcScope& scope);
std::vector<TGameProcess> FindRunningGames(const TProcScope& scope);

// What a game's home is worked out from, as its process sees it.
struct TGameEnvironment {
    std::string home;        // its HOME
    std::string xdgDataHome; // its XDG_DATA_HOME
    std::string flatpakId;   // its sandbox's app id
    std::string cwd;         // its working folder
};

// The folders a game client may keep its files in, as it sees them: fs_homepath from its
// arguments when they set it (relative to cwd; the engine's set takes all the remaining words of
// its command, +set fs_homepath /home/p/My Games/oa), else each default of its engine's
// Sys_DefaultHomePath: OpenArena's engine HOME/.openarena, and since 2016 its XDG folder
// (XDG_DATA_HOME or HOME/.local/share, then com_homepath or "OpenArena"); ioquake3
// HOME/<com_homepath or .q3a>, in a Flatpak also the XDG folder with that name less its leading
// "."; Quake3e HOME/.q3a and, patched in its Flatpak, HOME/.openarena. Empty when none can be
// known (no HOME and no fs_homepath).
std::vector<std::string> GameHomeFolders(const std::string& exeName,
                                         const std::vector<std::string>& args,
                                         const TGameEnvironment& env);
// The first of them, for a game outside a sandbox.
std::string GameHomeFolder(const std::string& exeName, const std::vector<std::string>& args,
                           const std::string& home, const std::string& cwd);

// Where a folder the game sees lies for this program: outside a sandbox, there; in flatpakId's
// sandbox, by Flatpak's layout: a folder under ~/.var/app/<id> where it is, another folder of
// home at ~/.var/app/<id>/<the same path> (--persist), any other nowhere known. The scan also
// looks at each folder through the sandbox's root.
std::vector<std::string> OutsideFolders(const std::string& folder, const std::string& home,
                                        const std::string& flatpakId);

// Whether configPath, links followed, lies inside gameHome: a game writes the q3config.cfg of
// whichever mod it runs, and the player can switch mods while it runs.
bool GameUsesConfig(const std::string& gameHome, const std::string& configPath);
// The same for a game run: in any of its folders, or any path when none is known.
bool GameRunUses(const TGameRun& run, const std::string& configPath);

// The running game clients that use one of configPaths. A game whose home folder cannot be
// read counts, since a save it undoes would be lost.
std::vector<TGameProcess> FindRunningGames(const TProcScope& scope,
                                           const std::vector<std::string>& configPaths);

// False once the process has exited, zombies included, or its id belongs to another process.
bool IsRunning(const TProcScope& scope, const TGameProcess& game);

// A descriptor that becomes readable when the game exits (a pidfd, close-on-exec), for waiting
// without polling; -1 when the kernel has none, the scope is not the real /proc, or the id no
// longer belongs to this game. The caller closes it.
int OpenExitFd(const TProcScope& scope, const TGameProcess& game);
