/*
 * Finds the game clients a user is running from what /proc tells about each process, and decides
 * which of them keep their files in a folder that holds a given config. A process passes the owner
 * and state tests before its program name and arguments are looked at. Its arguments, HOME and
 * working folder then give its home folder, which is compared with the config paths after links
 * are resolved. A process is remembered by its id together with its start time, since an id alone
 * can pass to another process.
 */
#include "gamecfg/RunningGame.hpp"

#include "platform/AsciiCase.hpp"
#include "platform/FileOps.hpp"
#include "platform/UniqueFd.hpp"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <memory>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

std::string ProcPath(const TProcScope& scope, int pid, const char* entry) {
    return scope.root + "/" + std::to_string(pid) + "/" + entry;
}

// A /proc file read whole; empty when it cannot be read.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The state letter and start time from /proc/<pid>/stat, whose second field, the command name in
// parentheses, may itself hold blanks and parentheses.
bool ReadStat(const TProcScope& scope, int pid, char& state, unsigned long long& startTime) {
    const std::string stat = ReadAll(ProcPath(scope, pid, "stat"));
    // The last ")" ends the name whatever it holds: in "12 (a) b) S 1" the fields that follow
    // start at S.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Counting starts at 3 because the id and the name are already behind; field 3 is the state
    // and field 22 the start time. A line that ends sooner gives false, though state may have been
    // set by then.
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

bool RealUidIs(const TProcScope& scope, int pid, uid_t uid) {
    std::istringstream status(ReadAll(ProcPath(scope, pid, "status")));
    for (std::string line; std::getline(status, line);) {
        if (StartsWith(line, "Uid:")) {
            // The line lists the real, effective, saved and file system ids in that order, so the
            // first number is the real one.
            std::istringstream ids(line.substr(4));
            long long real = -1;
            return ids >> real && real == static_cast<long long>(uid);
        }
    }
    return false;
}

// The name of the program file; the command name when the link cannot be read.
std::string ExeName(const TProcScope& scope, int pid) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(ProcPath(scope, pid, "exe").c_str(), target, sizeof target - 1);
    if (n > 0) {
        // readlink writes no ending NUL, so the length it returns bounds the string.
        const std::string path(target, static_cast<std::size_t>(n));
        return SystemFileNameOf(path);
    }
    std::string comm = ReadAll(ProcPath(scope, pid, "comm"));
    if (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    return comm;
}

std::vector<std::string> Arguments(const TProcScope& scope, int pid) {
    const std::string cmdline = ReadAll(ProcPath(scope, pid, "cmdline"));
    std::vector<std::string> args;
    std::size_t from = cmdline.find('\0'); // past the program itself
    // Arguments are split at NULs only, so empty ones and ones with blanks survive. With
    // "oa\0+set\0x\0", from goes 2, 7, 9 and gives "+set" and "x"; at 9 nothing follows and the
    // loop ends.
    while (from != std::string::npos && from + 1 < cmdline.size()) {
        const std::size_t end = cmdline.find('\0', from + 1);
        args.push_back(cmdline.substr(from + 1, end == std::string::npos ? end : end - from - 1));
        from = end;
    }
    return args;
}

// Words, whether the shell split them into arguments or one argument holds several.
std::vector<std::string> Words(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        std::istringstream split(arg);
        for (std::string word; split >> word;)
            words.push_back(word);
    }
    return words;
}

// The value the arguments give a setting last (+set name value), or none.
bool SettingFromArgs(const std::vector<std::string>& words, const char* name, std::string& value) {
    bool found = false;
    // The scan runs to the end so that a later +set overrides an earlier one. name has to be given
    // in lower case, as the word is lowered before the comparison; the value keeps its case. value
    // is unchanged when nothing matches.
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        const std::string cmd = AsciiLowered(words[i]);
        if ((cmd == "+set" || cmd == "+seta" || cmd == "+sets" || cmd == "+setu") &&
            AsciiLowered(words[i + 1]) == name) {
            value = words[i + 2];
            found = true;
        }
    }
    return found;
}

std::string EnvironValue(const TProcScope& scope, int pid, const char* key) {
    const std::string env = ReadAll(ProcPath(scope, pid, "environ"));
    const std::string prefix = std::string(key) + "=";
    // Steps from one NUL-ended entry to the next and compares only at an entry's start, so looking
    // for HOME does not stop at an entry such as XHOME=/x.
    for (std::size_t from = 0; from < env.size();) {
        std::size_t end = env.find('\0', from);
        if (end == std::string::npos)
            end = env.size();
        if (env.compare(from, prefix.size(), prefix) == 0)
            return env.substr(from + prefix.size(), end - from - prefix.size());
        from = end + 1;
    }
    return {};
}

std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// path with links and dot entries resolved as far as it exists, the rest appended as it stands.
std::string Resolved(const std::string& path) {
    std::string head = path;
    std::string rest;
    while (!head.empty()) {
        // Cuts one part off the end until realpath succeeds. For /h/link/new/q3config.cfg, where
        // link leads to /d and new does not exist, head ends as /h/link and the result is
        // /d/new/q3config.cfg. This lets a config that is not there yet be compared with a home
        // folder.
        if (char* real = ::realpath(head.c_str(), nullptr)) {
            std::string out(real);
            std::free(real);
            return rest.empty() ? out : out + "/" + rest;
        }
        const std::size_t slash = head.rfind('/');
        if (slash == std::string::npos)
            return path;
        rest = rest.empty() ? head.substr(slash + 1) : head.substr(slash + 1) + "/" + rest;
        head = head.substr(0, slash);
    }
    return path;
}

} // namespace

bool IsGameClient(const std::string& exeName, const std::vector<std::string>& args) {
    const std::string exe = AsciiLowered(exeName);
    if (StartsWith(exe, "openarena"))
        return true;
    if (!StartsWith(exe, "ioquake3"))
        return false;
    // An ioquake3 program can run other games, so its arguments must point to this one. Two
    // neighbouring words are enough, whatever stands before them, and their case does not matter.
    std::vector<std::string> words = Words(args);
    for (std::string& word : words)
        word = AsciiLowered(word);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if ((words[i] == "com_basegame" && words[i + 1] == "baseoa") ||
            (words[i] == "com_homepath" && words[i + 1] == ".openarena"))
            return true;
    }
    return false;
}

std::vector<TGameProcess> FindRunningGames(const TProcScope& scope) {
    std::vector<TGameProcess> games;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(scope.root.c_str()), ::closedir);
    if (!dir)
        return games;
    while (const dirent* entry = ::readdir(dir.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Entries that are not wholly a positive number, such as "self" or "12ab", are no
        // processes; consider, when set, can refuse further ids.
        if (pid <= 0 || *end != '\0' || (scope.consider && !scope.consider(int(pid))))
            continue;
        TGameProcess game{int(pid), 0};
        char state = '?';
        // A zombie (Z) or dead (X) process still has an entry but no longer runs. A process that
        // ends between these reads fails one of them and is skipped.
        if (!RealUidIs(scope, game.pid, scope.uid) ||
            !ReadStat(scope, game.pid, state, game.startTime) || state == 'Z' || state == 'X')
            continue;
        if (IsGameClient(ExeName(scope, game.pid), Arguments(scope, game.pid)))
            games.push_back(game);
    }
    return games;
}

bool IsRunning(const TProcScope& scope, const TGameProcess& game) {
    char state = '?';
    unsigned long long startTime = 0;
    // Another process that has taken the same id has a different start time, so it does not count
    // as the game.
    return ReadStat(scope, game.pid, state, startTime) && state != 'Z' && state != 'X' &&
           startTime == game.startTime;
}

int OpenExitFd(const TProcScope& scope, const TGameProcess& game) {
#ifdef SYS_pidfd_open
    // The system call looks the id up among the real processes, so the ids under any other root
    // would mean nothing to it.
    if (!scope.exitFds || scope.root != "/proc")
        return -1;
    // Opening comes before the check: the descriptor stays tied to the process it was opened for,
    // so if the game is still running afterwards, it is the one held. The other order would leave
    // a gap.
    TUniqueFd fd(static_cast<int>(::syscall(SYS_pidfd_open, game.pid, 0)));
    // The id may have been taken by another process between the scan and the open.
    if (!fd.IsOpen() || !IsRunning(scope, game))
        return -1;
    // From here the caller owns the descriptor and has to close it.
    return fd.Release();
#else
    (void)scope;
    (void)game;
    return -1;
#endif
}

std::string GameHomeFolder(const std::string& exeName, const std::vector<std::string>& args,
                           const std::string& home, const std::string& cwd) {
    const std::vector<std::string> words = Words(args);
    std::string folder;
    // A full fs_homepath wins over HOME and com_homepath; a relative one is taken from the game's
    // working folder, or left as it is when that is unknown.
    if (SettingFromArgs(words, "fs_homepath", folder) && !folder.empty())
        return folder[0] == '/' || cwd.empty() ? folder : cwd + "/" + folder;
    if (home.empty())
        return {};
    // com_homepath only replaces the folder name under home: with home /h, an openarena program
    // gives /h/.openarena, and com_homepath .oa makes it /h/.oa.
    std::string sub = StartsWith(AsciiLowered(exeName), "openarena") ? ".openarena" : ".q3a";
    std::string given;
    if (SettingFromArgs(words, "com_homepath", given) && !given.empty())
        sub = given;
    return home + (home.back() == '/' ? "" : "/") + sub;
}

bool GameUsesConfig(const std::string& gameHome, const std::string& configPath) {
    // With the home folder unknown, the game is taken to use the config, so it is reported rather
    // than missed.
    if (gameHome.empty())
        return true;
    const std::string base = Resolved(gameHome);
    const std::string file = Resolved(configPath);
    // The byte after the common part must be a separator, or /h/.openarena would also match
    // /h/.openarena2/q3config.cfg. A base that already ends in "/", such as the root, needs no
    // further one. The folder itself does not match.
    return file.size() > base.size() && file.compare(0, base.size(), base) == 0 &&
           (base.back() == '/' || file[base.size()] == '/');
}

std::vector<TGameProcess> FindRunningGames(const TProcScope& scope,
                                           const std::vector<std::string>& configPaths) {
    std::vector<TGameProcess> using_;
    for (const TGameProcess& game : FindRunningGames(scope)) {
        // These are read afresh after the scan. Where neither fs_homepath nor HOME can be read
        // from the process, the folder is empty and the game matches the first path.
        const std::string homeFolder = GameHomeFolder(
            ExeName(scope, game.pid), Arguments(scope, game.pid),
            EnvironValue(scope, game.pid, "HOME"), LinkTarget(ProcPath(scope, game.pid, "cwd")));
        for (const std::string& path : configPaths)
            if (GameUsesConfig(homeFolder, path)) {
                using_.push_back(game);
                // One matching path is enough; going on would list the same game again for the
                // next one.
                break;
            }
    }
    return using_;
}
