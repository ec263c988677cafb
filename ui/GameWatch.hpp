// Saving while OpenArena runs. The game rewrites its config file when it quits, so a save made
// meanwhile is asked about first and, if the player goes ahead, made again once the game has quit
// and its file has stayed unchanged for a second. The watch lives on the main loop and ends with
// its owner; it sleeps until the kernel reports the game's exit (a pidfd) or a write in the files'
// folders (inotify), and polls only for what the kernel cannot report.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/RunningGame.hpp"
#include "model/SaveOperation.hpp"

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Games are looked for in scope: the real /proc for the program, a fake or empty one for tests.
class TGameWatch : public TSaveAfterGame {
  public:
    explicit TGameWatch(TProcScope scope);
    ~TGameWatch();
    TGameWatch(const TGameWatch&) = delete;
    TGameWatch& operator=(const TGameWatch&) = delete;

    // The running games that use one of paths.
    std::vector<TGameProcess> RunningGames(const TStringList& paths) override;
    // A file the watch holds already takes name, before the save that gives it that name writes.
    void Supersede(const TStringList& paths, const std::string& name) override;
    // After the save of name: the paths it saved get that name again once every game in games
    // has quit. Without a game, only a file the watch holds already takes this name.
    void SaveAgainAfter(const std::vector<TGameProcess>& games, const TStringList& saved,
                        const std::string& name) override;

    // The second save, once every game has quit and the files have stayed unchanged for a
    // second: each path with the name to write into it again. Set by the window that saves.
    std::function<void(const std::vector<std::pair<std::string, std::string>>&)> OnSaveAgain;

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
