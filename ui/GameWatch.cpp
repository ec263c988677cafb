#include "ui/GameWatch.hpp"

#include "common/MessageBoxes.hpp"
#include "platform/FileOps.hpp"
#include "platform/FolderWatch.hpp"
#include "platform/PathRules.hpp"
#include "platform/UniqueFd.hpp"

#include <algorithm>
#include <glibmm/main.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

// Only for what the kernel cannot wait on: a game without an exit descriptor, files without
// inotify.
constexpr unsigned kPollMs = 200;
constexpr unsigned kQuietMs = 1000;

// Enough of a file's status to see that anything wrote to it; none for no file.
using TStamp = std::optional<TFileStamp>;

// The folder inotify watches for a file: the part before its last "/", the working folder when
// there is none.
std::string FolderToWatch(const std::string& path) {
    const std::string folder = DirectoryPart(path);
    return folder.empty() ? "./" : folder;
}

// A game waited on through its exit descriptor; without one, the poll asks /proc.
struct TGameWait {
    TGameProcess game;
    TUniqueFd exitFd;
    sigc::connection exited;
};

struct TWatch {
    TProcScope scope;                         // where games are looked for
    std::function<void(const std::vector<std::pair<std::string, std::string>>&)>* saveAgain =
        nullptr;
    std::vector<TGameWait> games;             // seen running; dropped as each one exits
    std::map<std::string, std::string> names; // file -> the name to write into it again
    std::map<std::string, TStamp> stamps;     // the files as last seen once every game had quit
    bool quiet = false;                       // every game has quit: the quiet second counts
    TFolderWatch inotify;                     // watches the files' folders
    std::set<std::string> folders;            // watched so far
    bool filesPolled = false;                 // a folder could not be watched
    sigc::connection fileEvents, poll, quietTimer;

    // Back to waiting for nothing, every source gone.
    void Clear() {
        for (TGameWait& g : games)
            g.exited.disconnect();
        games.clear();
        names.clear();
        stamps.clear();
        quiet = false;
        fileEvents.disconnect();
        poll.disconnect();
        quietTimer.disconnect();
        inotify = TFolderWatch();
        folders.clear();
        filesPolled = false;
    }
};

void Advance(TWatch& w);

bool GameExited(TWatch& w, int pid, Glib::IOCondition) {
    std::vector<TGameWait>& games = w.games;
    games.erase(std::remove_if(games.begin(), games.end(),
                               [pid](const TGameWait& g) { return g.game.pid == pid; }),
                games.end());
    Advance(w);
    return false;
}

void AddGames(TWatch& w, const std::vector<TGameProcess>& found) {
    for (const TGameProcess& game : found) {
        const auto same = [&](const TGameWait& g) {
            return g.game.pid == game.pid && g.game.startTime == game.startTime;
        };
        if (std::any_of(w.games.begin(), w.games.end(), same))
            continue;
        TGameWait wait{game, TUniqueFd(OpenExitFd(w.scope, game)), {}};
        if (wait.exitFd.Get() < 0 && !IsRunning(w.scope, game))
            continue;
        if (wait.exitFd.Get() >= 0)
            wait.exited = Glib::signal_io().connect(
                [&w, pid = game.pid](Glib::IOCondition c) { return GameExited(w, pid, c); },
                wait.exitFd.Get(), Glib::IO_IN);
        w.games.push_back(std::move(wait));
    }
}

std::map<std::string, TStamp> StampsNow(TWatch& w) {
    std::map<std::string, TStamp> now;
    for (const auto& entry : w.names)
        now[entry.first] = FileStampOf(entry.first);
    return now;
}

bool QuietSecondOver(TWatch& w);

void StartQuietSecond(TWatch& w) {
    w.stamps = StampsNow(w);
    w.quietTimer.disconnect();
    w.quietTimer = Glib::signal_timeout().connect([&w] { return QuietSecondOver(w); }, kQuietMs);
}

// Whatever wrote to a watched file starts the quiet second again.
void FilesMayHaveChanged(TWatch& w) {
    if (w.quiet && StampsNow(w) != w.stamps)
        StartQuietSecond(w);
}

bool FileEvents(TWatch& w, Glib::IOCondition) {
    w.inotify.Drain();
    FilesMayHaveChanged(w);
    return true;
}

void WatchFolder(TWatch& w, const std::string& folder) {
    if (w.folders.count(folder))
        return;
    if (!w.inotify.IsOpen() && !w.filesPolled && w.inotify.Open() == 0)
        w.fileEvents =
            Glib::signal_io().connect([&w](Glib::IOCondition c) { return FileEvents(w, c); },
                                      w.inotify.Fd(), Glib::IO_IN);
    if (!w.inotify.IsOpen() || w.inotify.Add(folder) != 0)
        w.filesPolled = true;
    else
        w.folders.insert(folder);
}

// Watches the folder of the path and, for a link, that of the file it leads to.
void WatchFile(TWatch& w, const std::string& path) {
    WatchFolder(w, FolderToWatch(path));
    std::string real;
    if (RealPath(path, real) == 0)
        WatchFolder(w, FolderToWatch(real));
}

bool Poll(TWatch& w);

// After any game left or a file changed: the quiet second starts once every game has quit; the
// poll runs only while something cannot be waited on otherwise.
void Advance(TWatch& w) {
    if (!w.games.empty()) {
        w.quiet = false;
        w.quietTimer.disconnect();
    } else if (!w.quiet) {
        w.quiet = true;
        StartQuietSecond(w);
    }
    const bool gamesPolled = std::any_of(w.games.begin(), w.games.end(),
                                         [](const TGameWait& g) { return g.exitFd.Get() < 0; });
    const bool needPoll = gamesPolled || (w.quiet && w.filesPolled);
    if (needPoll && !w.poll.connected())
        w.poll = Glib::signal_timeout().connect([&w] { return Poll(w); }, kPollMs);
    else if (!needPoll)
        w.poll.disconnect();
}

bool Poll(TWatch& w) {
    w.games.erase(std::remove_if(w.games.begin(), w.games.end(),
                                 [&w](const TGameWait& g) {
                                     return g.exitFd.Get() < 0 && !IsRunning(w.scope, g.game);
                                 }),
                  w.games.end());
    if (w.filesPolled)
        FilesMayHaveChanged(w);
    Advance(w);
    return w.poll.connected();
}

bool QuietSecondOver(TWatch& w) {
    if (StampsNow(w) != w.stamps) { // a change whose event has not come in yet
        StartQuietSecond(w);
        return false;
    }
    // The game may have been started again in the meantime.
    TStringList paths;
    for (const auto& entry : w.names)
        paths.push_back(entry.first);
    AddGames(w, FindRunningGames(w.scope, paths));
    if (!w.games.empty()) {
        Advance(w);
        return false;
    }
    const std::vector<std::pair<std::string, std::string>> names(w.names.begin(), w.names.end());
    w.Clear();
    if (w.saveAgain && *w.saveAgain)
        (*w.saveAgain)(names);
    return false;
}

} // namespace

struct TGameWatch::TState {
    TWatch watch;
};

TGameWatch::TGameWatch(TProcScope scope) : state_(std::make_unique<TState>()) {
    state_->watch.scope = std::move(scope);
    state_->watch.saveAgain = &OnSaveAgain;
}

TGameWatch::~TGameWatch() {
    Drop();
}

void TGameWatch::SetScope(TProcScope scope) {
    state_->watch.scope = std::move(scope);
}

const TProcScope& TGameWatch::Scope() const {
    return state_->watch.scope;
}

std::vector<TGameProcess> TGameWatch::RunningGames(const TStringList& paths) {
    return FindRunningGames(state_->watch.scope, paths);
}

void TGameWatch::Supersede(const TStringList& paths, const std::string& name) {
    for (const std::string& path : paths) {
        const auto held = state_->watch.names.find(path);
        if (held != state_->watch.names.end())
            held->second = name;
    }
}

void TGameWatch::SaveAgainAfter(const std::vector<TGameProcess>& games, const TStringList& saved,
                                const std::string& name) {
    TWatch& w = state_->watch;
    bool changed = false;
    for (const std::string& path : saved) {
        // Without a game, a newer save only changes what a pending watch writes.
        if (games.empty() && w.names.count(path) == 0)
            continue;
        w.names[path] = name;
        changed = true;
    }
    if (!changed)
        return;
    for (const std::string& path : saved)
        if (w.names.count(path))
            WatchFile(w, path);
    AddGames(w, games);
    // This save wrote the files: their quiet second starts afresh.
    w.quiet = false;
    w.quietTimer.disconnect();
    Advance(w);
}

bool TGameWatch::Active() const {
    return !state_->watch.names.empty();
}

void TGameWatch::Drop() {
    state_->watch.Clear();
}
