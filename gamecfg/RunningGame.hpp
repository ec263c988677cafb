// Finding a running OpenArena of this user through /proc: the game rewrites its config file when
// it quits, which would undo a save made while it runs.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// One process, told apart from a later one that reuses its id by the time it started.
struct TGameProcess {
    int pid = 0;
    unsigned long long startTime = 0; // field 22 of /proc/<pid>/stat
};

// True for a game client: an executable whose name starts with "openarena" (openarena,
// openarena.x86_64, ...), or an ioquake3 engine whose arguments set com_basegame baseoa or
// com_homepath .openarena, as Debian's /usr/games/openarena starts it. Dedicated servers
// (ioq3ded, oa_ded) do not write the player's config file and do not count.
bool IsGameClient(const std::string& exeName, const std::vector<std::string>& args);

// Where a scan looks: the process table at root, this user's processes. Tests point it at a fake
// or empty /proc tree, or keep it to their own stand-ins.
struct TProcScope {
    std::string root = "/proc";
    uid_t uid = ::getuid();
    std::function<bool(int pid)> consider; // null: every process
    bool exitFds = true; // false: OpenExitFd refuses, as on a kernel without pidfd_open
};

// The game clients in scope that run now with the scope's user as their real user.
std::vector<TGameProcess> FindRunningGames(const TProcScope& scope);

// The folder a game client keeps its files in: fs_homepath from its arguments when they set it
// (relative to cwd), else home (its HOME) joined with com_homepath, which defaults to
// ".openarena" for an OpenArena program and ".q3a" for the plain engine. Empty when it cannot be
// known (no HOME and no fs_homepath).
std::string GameHomeFolder(const std::string& exeName, const std::vector<std::string>& args,
                           const std::string& home, const std::string& cwd);

// Whether configPath, links followed, lies inside gameHome: a game writes the q3config.cfg of
// whichever mod it runs, and the player can switch mods while it runs.
bool GameUsesConfig(const std::string& gameHome, const std::string& configPath);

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
