#include "ui/GameWatch.hpp"

#include "ui/Reports.hpp"

#include <algorithm>
#include <glibmm/main.h>
#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

const std::string kQuestion =
    "OpenArena is running. It rewrites q3config.cfg when it quits, which would undo this change. "
    "Quit the game first, or save now and Marlix will save again right after the game has quit.";
const std::string kQuitNote = " If you quit Marlix before the game, it will not save again.";

constexpr unsigned kPollMs = 200;
constexpr gint64 kQuietMicroseconds = 1000000;

// Enough of a file's status to see that anything wrote to it.
struct TStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0, ctime = 0; // nanoseconds
    bool operator==(const TStamp& o) const {
        return std::tie(exists, dev, ino, size, mtime, ctime) ==
               std::tie(o.exists, o.dev, o.ino, o.size, o.mtime, o.ctime);
    }
};

TStamp StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    return {true, st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

struct TWatch {
    std::vector<TGameProcess> games;          // seen running; dropped as each one exits
    std::map<std::string, std::string> names; // file -> the name to write into it again
    std::map<std::string, TStamp> stamps;     // the files as the last poll saw them
    gint64 quietSince = 0;                    // when they last changed; 0 while a game runs
    sigc::connection timer;
};

TWatch& Watch() {
    static TWatch watch;
    return watch;
}

// Each file gets back the name that was saved into it.
void SaveAgain(const std::map<std::string, std::string>& names) {
    for (const auto& [path, name] : names)
        SaveNameAsking(path, name);
}

bool Poll() {
    TWatch& w = Watch();
    w.games.erase(std::remove_if(w.games.begin(), w.games.end(),
                                 [](const TGameProcess& g) { return !IsRunning(g); }),
                  w.games.end());
    if (!w.games.empty())
        return true;
    std::map<std::string, TStamp> now;
    for (const auto& entry : w.names)
        now[entry.first] = StampOf(entry.first);
    const gint64 time = g_get_monotonic_time();
    if (w.quietSince == 0 || now != w.stamps) {
        w.stamps = std::move(now);
        w.quietSince = time;
        return true;
    }
    if (time - w.quietSince < kQuietMicroseconds)
        return true;
    // The game may have been started again in the meantime.
    w.games = FindRunningGames();
    if (!w.games.empty()) {
        w.quietSince = 0;
        return true;
    }
    const std::map<std::string, std::string> names = std::move(w.names);
    w = TWatch(); // returning false ends the timer
    SaveAgain(names);
    return false;
}

bool SameFile(const TSaveGuard::TFile& before, const struct stat& now) {
    return before.existed && before.dev == now.st_dev && before.ino == now.st_ino;
}

} // namespace

bool AskBeforeSaving(const TStringList& paths, TSaveGuard& guard) {
    guard = TSaveGuard();
    for (const std::string& path : paths) {
        struct stat st {};
        const bool existed = ::stat(path.c_str(), &st) == 0;
        guard.before.push_back({path, existed, st.st_dev, st.st_ino});
    }
    guard.games = FindRunningGames();
    if (guard.games.empty())
        return true;
    return AskMessageBox("OpenArena Running", kQuestion + kQuitNote, TMsgKind::Warning,
                         {"Save now", "Cancel"}) == 0;
}

void SaveAgainAfterGame(const TSaveGuard& guard, const std::string& name) {
    TWatch& w = Watch();
    bool changed = false;
    for (const TSaveGuard::TFile& file : guard.before) {
        // A save replaces the file with a new one, so an unchanged file was not saved.
        struct stat st {};
        if (::stat(file.path.c_str(), &st) != 0 || SameFile(file, st))
            continue;
        // Without a game, a newer save only changes what a pending watch writes.
        if (guard.games.empty() && w.names.count(file.path) == 0)
            continue;
        w.names[file.path] = name;
        changed = true;
    }
    if (!changed)
        return;
    for (const TGameProcess& game : guard.games) {
        const auto same = [&](const TGameProcess& g) {
            return g.pid == game.pid && g.startTime == game.startTime;
        };
        if (std::none_of(w.games.begin(), w.games.end(), same))
            w.games.push_back(game);
    }
    w.quietSince = 0;
    if (!w.timer.connected())
        w.timer = Glib::signal_timeout().connect(&Poll, kPollMs);
}

bool GameWatchActive() {
    return !Watch().names.empty();
}

void DropGameWatch() {
    Watch().timer.disconnect();
    Watch() = TWatch();
}
