// Saving while OpenArena runs. The game rewrites its config file when it quits, so a save made
// meanwhile is asked about first and, if the player goes ahead, made again once the game has quit
// and its file has stayed unchanged for a second. The watch lives on the main loop and ends with
// its owner; it sleeps until the kernel reports the game's exit (a pidfd) or a write in the files'
// folders (inotify), and polls only for what the kernel cannot report.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/RunningGame.hpp"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// What a save about to write paths needs to know afterwards.
struct TSaveGuard {
    std::vector<TGameProcess> games; // running when the save was asked for
    struct TFile {
        std::string path;
        bool existed;
        dev_t dev;
        ino_t ino;
    };
    std::vector<TFile> before;
};

// Games are looked for in scope: the real /proc for the program, a fake or empty one for tests.
class TGameWatch {
  public:
    explicit TGameWatch(TProcScope scope);
    ~TGameWatch();
    TGameWatch(const TGameWatch&) = delete;
    TGameWatch& operator=(const TGameWatch&) = delete;

    // Before a save of paths. When a game runs, asks whether to save now; false after Cancel,
    // when nothing must be written.
    bool AskBeforeSaving(const TStringList& paths, TSaveGuard& guard) const;

    // After the save of name: the files it replaced are saved again with that name, once every
    // game seen before the save has quit. A file that the watch holds already takes this name.
    void SaveAgainAfterGame(const TSaveGuard& guard, const std::string& name);

    // Where games are looked for from now on.
    void SetScope(TProcScope scope);
    const TProcScope& Scope() const;

    // Whether a save is waiting for a game to quit; Drop forgets it.
    bool Active() const;
    void Drop();

  private:
    struct TState;
    std::unique_ptr<TState> state_;
};
