/*
 * Finds the user's running game processes under a /proc tree and tells which config files each of
 * them may be using. DescribeRunningGames drops foreign, dead and unrelated processes step by
 * step, then derives the home folders of the rest from their arguments, environment and Flatpak
 * sandbox. GameRunUses matches config paths against those folders, and a game whose folders stay
 * unknown counts as using every path. A process is known by its id together with its start time,
 * which IsRunning and OpenExitFd compare again later. Nothing is cached: each scan reads the
 * process files afresh.
 */
#include "gamecfg/RunningGame.hpp"

#include "gamecfg/GameHomes.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/PathRules.hpp"
#include "platform/UniqueFd.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace {

std::string ProcPath(const TProcScope& scope, int pid, const char* entry) {
    return scope.root + "/" + std::to_string(pid) + "/" + entry;
}

// A /proc file read whole; empty when it cannot be read.
std::string ReadAll(const std::string& path) {
    // Far more than any process's command line or environment holds; what was read is kept.
    constexpr std::size_t kMostBytes = 64 << 20;
    std::string bytes;
    (void)ReadRegularFile(path, kMostBytes, bytes);
    return bytes;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The state letter and start time from /proc/<pid>/stat, whose second field, the command name in
// parentheses, may itself hold blanks and parentheses.
bool ReadStat(const TProcScope& scope, int pid, char& state, unsigned long long& startTime) {
    const std::string stat = ReadAll(ProcPath(scope, pid, "stat"));
    // The last ")" ends the command name whatever it holds: in "42 (a) b) S 1" the fields after it
    // begin with S.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Counting starts at 3 because the id and the command name, fields 1 and 2, lie before the
    // cut. Field 3 is the state and field 22 the start time; a text that ends sooner gives false,
    // though state may already be set.
    for (int n = 3; fields >> field; ++n) {
        if (n == 3)
            state = field.empty() ? '?' : field[0];
        if (n == 22) {
            startTime = std::strtoull(field.c_str(), nullptr, 10);
            return true;
        }
    }
    return false;
}

// The Uid: line lists the real, effective, saved and file system ids in that order, so the first
// number is the one wanted. A status file that cannot be read gives no lines and so false.
bool RealUidIs(const TProcScope& scope, int pid, uid_t uid) {
    std::istringstream status(ReadAll(ProcPath(scope, pid, "status")));
    for (std::string line; std::getline(status, line);) {
        if (StartsWith(line, "Uid:")) {
            std::istringstream ids(line.substr(4));
            long long real = -1;
            return ids >> real && real == static_cast<long long>(uid);
        }
    }
    return false;
}

// The name of the program file; the command name when the link cannot be read.
std::string ExeName(const TProcScope& scope, int pid) {
    std::string path;
    if (ReadLink(ProcPath(scope, pid, "exe"), path) == 0 && !path.empty())
        return FileNamePart(path);
    std::string comm = ReadAll(ProcPath(scope, pid, "comm"));
    if (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    return comm;
}

std::vector<std::string> Arguments(const TProcScope& scope, int pid) {
    const std::string cmdline = ReadAll(ProcPath(scope, pid, "cmdline"));
    std::vector<std::string> args;
    // Arguments end in a NUL each, and from stands on the NUL before the next one. For
    // "oa\0+set\0x\0" it goes 2, 7, 9 and stops there, so the closing NUL adds no empty argument,
    // while an empty one in the middle is kept.
    std::size_t from = cmdline.find('\0'); // past the program itself
    while (from != std::string::npos && from + 1 < cmdline.size()) {
        const std::size_t end = cmdline.find('\0', from + 1);
        args.push_back(cmdline.substr(from + 1, end == std::string::npos ? end : end - from - 1));
        from = end;
    }
    return args;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The engine's console commands from its arguments, each a list of words with the command first
// (its "+" taken off). ioquake3 joins its arguments with blanks and quotes one that holds a blank,
// so such an argument stays one word; an argument that starts with "+" and holds several
// commands (as Quake3e's Flatpak wrapper passes them, in one word) is split as Quake3e splits it.
std::vector<std::vector<std::string>> Commands(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        // An argument such as "My Games" is kept whole, so a "+" further inside it cannot start a
        // command. The rest is cut at blanks: "+set fs_game x" becomes three words, and an empty
        // argument none.
        const bool oneWord =
            !arg.empty() && arg[0] != '+' && std::any_of(arg.begin(), arg.end(), IsBlank);
        if (oneWord) {
            words.push_back(arg);
            continue;
        }
        std::size_t from = 0;
        while (from < arg.size()) {
            while (from < arg.size() && IsBlank(arg[from]))
                ++from;
            std::size_t end = from;
            while (end < arg.size() && !IsBlank(arg[end]))
                ++end;
            if (end > from)
                words.push_back(arg.substr(from, end - from));
            from = end;
        }
    }
    std::vector<std::vector<std::string>> commands;
    for (const std::string& word : words) {
        // No word is empty here, so word[0] exists, and each command has at least its first
        // element, on which SettingFromArgs relies. Words before the first "+" belong to no
        // command and are dropped.
        if (word[0] == '+')
            commands.push_back({word.substr(1)});
        else if (!commands.empty())
            commands.back().push_back(word);
    }
    return commands;
}

// The value the arguments give a setting last. The engine's set takes every remaining word of
// its command, joined by one blank: +set fs_homepath /home/p/My Games/oa.
bool SettingFromArgs(const std::vector<std::string>& args, const char* name, std::string& value) {
    bool found = false;
    for (const std::vector<std::string>& cmd : Commands(args)) {
        const std::string verb = AsciiLowered(cmd[0]);
        // Only the argument's side is lowered, so name has to be passed in lower case. A set
        // without a value is skipped, and a later match overwrites an earlier one; value is left
        // as it was when there is no match.
        if ((verb == "set" || verb == "seta" || verb == "sets" || verb == "setu") &&
            cmd.size() >= 3 && AsciiLowered(cmd[1]) == name) {
            value = cmd[2];
            for (std::size_t i = 3; i < cmd.size(); ++i)
                value += " " + cmd[i];
            found = true;
        }
    }
    return found;
}

// wanted must be in lower case, as only the value found is lowered. A setting that is not given
// matches nothing.
bool SettingIs(const std::vector<std::string>& args, const char* name, const char* wanted) {
    std::string value;
    return SettingFromArgs(args, name, value) && AsciiLowered(value) == wanted;
}

std::string EnvironValue(const TProcScope& scope, int pid, const char* key) {
    const std::string env = ReadAll(ProcPath(scope, pid, "environ"));
    const std::string prefix = std::string(key) + "=";
    for (std::size_t from = 0; from < env.size();) {
        std::size_t end = env.find('\0', from);
        if (end == std::string::npos)
            end = env.size();
        // The key is compared at the start of an entry only, so HOME does not match inside
        // XDG_DATA_HOME=. The first entry wins; an unset variable and an unreadable environment
        // both give an empty string.
        if (env.compare(from, prefix.size(), prefix) == 0)
            return env.substr(from + prefix.size(), end - from - prefix.size());
        from = end + 1;
    }
    return {};
}

std::string LinkTarget(const std::string& path) {
    std::string target;
    return ReadLink(path, target) == 0 ? target : std::string();
}

// The Flatpak app a process runs in, from the sandbox's /.flatpak-info ([Application] name=);
// empty outside a sandbox or when its root cannot be read.
std::string FlatpakAppOf(const TProcScope& scope, int pid) {
    std::istringstream info(ReadAll(ProcPath(scope, pid, "root/.flatpak-info")));
    bool application = false;
    for (std::string line; std::getline(info, line);) {
        // Each section header switches the flag anew, so a name= line in another section is not
        // taken for the app id.
        if (!line.empty() && line[0] == '[')
            application = line == "[Application]";
        else if (application && StartsWith(line, "name="))
            return line.substr(5);
    }
    return {};
}

// The byte after the prefix must be a slash, so /home/pat does not lie within /home/pa. The folder
// itself does not count, and folder must come without a trailing slash.
bool StartsWithin(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The size check leaves a lone "/" as it is.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// Matching by prefix lets names with an architecture ending through, such as openarena.x86_64.
// Plain quake3 is matched more narrowly, so that quake3e falls through to its own test, which
// leaves out names holding ".ded".
TEngine EngineOf(const std::string& exeName) {
    const std::string exe = AsciiLowered(exeName);
    if (StartsWith(exe, "openarena"))
        return TEngine::OpenArena;
    if (StartsWith(exe, "ioquake3") || exe == "quake3" || StartsWith(exe, "quake3.") ||
        StartsWith(exe, "quake3-smp"))
        return TEngine::Ioquake3;
    if (StartsWith(exe, "quake3e") && exe.find(".ded") == std::string::npos)
        return TEngine::Quake3e;
    return TEngine::None;
}

// An openarena program is accepted by its name alone. The other engines run other games too, so
// they count only when their arguments point them at OpenArena's base folder or, for ioquake3, its
// home folder.
bool IsGameClient(const std::string& exeName, const std::vector<std::string>& args) {
    switch (EngineOf(exeName)) {
    case TEngine::OpenArena:
        return true;
    case TEngine::Ioquake3:
        return SettingIs(args, "com_basegame", "baseoa") ||
               SettingIs(args, "com_homepath", ".openarena");
    case TEngine::Quake3e:
        return SettingIs(args, "fs_basegame", "baseoa") ||
               SettingIs(args, "com_basegame", "baseoa");
    case TEngine::None:
        break;
    }
    return false;
}

// Gives the folders as the process itself sees them, several where the engine's version or
// packaging decides between them. An empty list means that the home is not known.
std::vector<std::string> GameHomeFolders(const std::string& exeName,
                                         const std::vector<std::string>& args,
                                         const TGameEnvironment& env) {
    std::string folder;
    // An explicit fs_homepath outranks all the defaults. A relative one is joined to the process's
    // working folder: "oa" with cwd /games gives /games/oa; without a known cwd it stays relative.
    if (SettingFromArgs(args, "fs_homepath", folder) && !folder.empty())
        return {folder[0] == '/' || env.cwd.empty() ? folder : env.cwd + "/" + folder};
    if (env.home.empty())
        return {};
    const std::string home = WithoutTrailingSlash(env.home);
    const std::string data =
        env.xdgDataHome.empty() ? home + "/.local/share" : WithoutTrailingSlash(env.xdgDataHome);
    std::string given;
    const bool homepath = SettingFromArgs(args, "com_homepath", given) && !given.empty();
    switch (EngineOf(exeName)) {
    case TEngine::OpenArena:
        // Up to 0.8.8 $HOME/.openarena; later its XDG folder, named by com_homepath when set.
        return {home + "/" + (homepath ? given : ".openarena"),
                data + "/" + (homepath ? given : "OpenArena")};
    case TEngine::Quake3e:
        // Quake3e's own $HOME/.q3a, and its Flatpak's patched $HOME/.openarena.
        return {home + "/.q3a", home + "/.openarena"};
    case TEngine::Ioquake3:
    case TEngine::None:
        break;
    }
    // With com_homepath .openarena, home /home/p and no XDG_DATA_HOME, the list is
    // /home/p/.openarena, and in a Flatpak also /home/p/.local/share/openarena.
    const std::string sub = homepath ? given : ".q3a";
    std::vector<std::string> folders = {home + "/" + sub};
    // ioquake3 in a Flatpak: the XDG data folder, the name without its leading ".".
    if (!env.flatpakId.empty())
        folders.push_back(data + "/" + (sub.size() > 1 && sub[0] == '.' ? sub.substr(1) : sub));
    return folders;
}

// Passes neither an XDG folder nor an app id and keeps the first candidate, so an openarena
// program without settings gives $HOME/.openarena. Empty when the home is unknown.
std::string GameHomeFolder(const std::string& exeName, const std::vector<std::string>& args,
                           const std::string& home, const std::string& cwd) {
    const std::vector<std::string> folders = GameHomeFolders(exeName, args, {home, "", "", cwd});
    return folders.empty() ? std::string() : folders.front();
}

// Translates a folder seen inside a sandbox to where it lies outside. For home /home/p and app id
// a.b.C, /home/p/.openarena becomes /home/p/.var/app/a.b.C/.openarena. Without an app id the
// folder is returned unchanged.
std::vector<std::string> OutsideFolders(const std::string& folder, const std::string& home,
                                        const std::string& flatpakId) {
    if (flatpakId.empty())
        return {folder};
    const std::string h = WithoutTrailingSlash(home);
    const std::string appFolder = h + "/.var/app/" + flatpakId;
    if (h.empty())
        return {};
    // Has to come before the test against the home folder: the app's folder lies in the home too
    // and would otherwise get the .var/app part a second time.
    if (folder == appFolder || StartsWithin(folder, appFolder))
        return {folder}; // the app's own folder is mounted where it lies outside
    if (StartsWithin(folder, h))
        return {appFolder + folder.substr(h.size())}; // --persist=<that folder>
    return {};
}

// An empty gameHome means an unknown home, which counts as using the file.
bool GameUsesConfig(const std::string& gameHome, const std::string& configPath) {
    return gameHome.empty() || PathLiesIn(gameHome, configPath);
}

std::vector<TGameRun> DescribeRunningGames(const TProcScope& scope) {
    std::vector<TGameRun> runs;
    std::vector<std::string> entries;
    // A listing that failed partway is still used for the entries it gave.
    if (ListFolder(scope.root, entries) != 0 && entries.empty())
        return runs;
    for (const std::string& entry : entries) {
        char* end = nullptr;
        const long pid = std::strtol(entry.c_str(), &end, 10);
        // Keeps entries that are a positive number as a whole: "self" gives 0, and "12x" leaves
        // end on the x. The optional consider callback can narrow the scan further.
        if (pid <= 0 || *end != '\0' || (scope.consider && !scope.consider(int(pid))))
            continue;
        TGameRun run;
        run.process.pid = int(pid);
        char state = '?';
        // Another user's processes are dropped first. States Z and X are processes that have ended
        // but may still have an entry.
        if (!RealUidIs(scope, run.process.pid, scope.uid) ||
            !ReadStat(scope, run.process.pid, state, run.process.startTime) || state == 'Z' ||
            state == 'X')
            continue;
        // Only an engine's process is read further: its arguments, and its sandbox's app id.
        const std::string exe = ExeName(scope, run.process.pid);
        if (EngineOf(exe) == TEngine::None)
            continue;
        const std::vector<std::string> args = Arguments(scope, run.process.pid);
        run.flatpakId = FlatpakAppOf(scope, run.process.pid);
        // Inside an OpenArena Flatpak the engine's name is enough; elsewhere IsGameClient has to
        // confirm the game from the arguments.
        if (!IsOpenArenaFlatpak(run.flatpakId) && !IsGameClient(exe, args))
            continue;
        const TGameEnvironment env{EnvironValue(scope, run.process.pid, "HOME"),
                                   EnvironValue(scope, run.process.pid, "XDG_DATA_HOME"),
                                   run.flatpakId,
                                   LinkTarget(ProcPath(scope, run.process.pid, "cwd"))};
        // folders holds the translated outside paths. views reaches the same folder through the
        // process's own root, which also covers an inside folder that OutsideFolders cannot place.
        for (const std::string& inside : GameHomeFolders(exe, args, env)) {
            for (std::string& outside : OutsideFolders(inside, env.home, run.flatpakId))
                run.folders.push_back(std::move(outside));
            if (!run.flatpakId.empty())
                run.views.push_back(ProcPath(scope, run.process.pid, "root") + inside);
        }
        // The result is not needed here: without fs_game, run.mod keeps its initial value.
        SettingFromArgs(args, "fs_game", run.mod);
        run.process.setsName = SettingFromArgs(args, "name", run.process.name);
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<TGameProcess> FindRunningGames(const TProcScope& scope) {
    std::vector<TGameProcess> games;
    for (const TGameRun& run : DescribeRunningGames(scope))
        games.push_back(run.process);
    return games;
}

// A process id can be reused, so the start time must match as well. A zombie counts as ended,
// although its entry stays until its parent collects it.
bool IsRunning(const TProcScope& scope, const TGameProcess& game) {
    char state = '?';
    unsigned long long startTime = 0;
    return ReadStat(scope, game.pid, state, startTime) && state != 'Z' && state != 'X' &&
           startTime == game.startTime;
}

// Gives a descriptor that the caller then owns, or -1 when there is none to wait on. Ids from a
// root other than /proc need not belong to this system's processes, so nothing is opened for them.
int OpenExitFd(const TProcScope& scope, const TGameProcess& game) {
    if (!scope.exitFds || scope.root != "/proc")
        return -1;
    // Opened first and checked afterwards: a check before the open would leave time for the id to
    // change hands in between.
    TUniqueFd fd(OpenProcessExitFd(game.pid));
    // The id may have been taken by another process between the scan and the open.
    if (!fd.IsOpen() || !IsRunning(scope, game))
        return -1;
    return fd.Release();
}

// With neither folders nor views nothing is known about the home, so the answer is yes. Otherwise
// one match in either list is enough.
bool GameRunUses(const TGameRun& run, const std::string& configPath) {
    if (run.folders.empty() && run.views.empty())
        return true;
    return std::any_of(run.folders.begin(), run.folders.end(),
                       [&](const std::string& f) { return PathLiesIn(f, configPath); }) ||
           std::any_of(run.views.begin(), run.views.end(),
                       [&](const std::string& v) { return FolderHolds(v, configPath); });
}

// A process is listed once however many of the paths it uses; with no paths given the result is
// empty, even for games whose home is unknown.
std::vector<TGameProcess> FindRunningGames(const TProcScope& scope,
                                           const std::vector<std::string>& configPaths) {
    std::vector<TGameProcess> using_;
    for (const TGameRun& run : DescribeRunningGames(scope))
        if (std::any_of(configPaths.begin(), configPaths.end(),
                        [&](const std::string& path) { return GameRunUses(run, path); }))
            using_.push_back(run.process);
    return using_;
}
