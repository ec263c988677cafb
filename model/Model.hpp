// The state of one Marlix session: the name being composed, the game config file with the mods
// beside it and the ones picked for saving, the favourites with the highlighted one, and where the
// settings live, and the glyphs everything is drawn with. The windows show it, change it only
// through these methods, and redraw on its signals; nothing else holds any of it.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/BatchSave.hpp"
#include "gamecfg/GameHomes.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/ModNames.hpp"
#include "names/Glyphs.hpp"

#include <functional>
#include <future>
#include <map>
#include <sigc++/signal.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TModel {
  public:
    // read is how the game's start-up is read, each time one is needed; tests count it.
    explicit TModel(TChainReader read = ReadChain) : read_(std::move(read)) {}
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    // The name: the one given (typed, picked, stored), or while none has been given since
    // ReadNameFromConfig, what the game starts with for the file that was read then.
    std::string PlayerName() const;
    // Gives the name; announced every time, also when the name stays the same.
    void SetPlayerName(const std::string& name);
    sigc::signal<void>& signal_name_changed() { return nameChanged_; }
    // Takes the name the game starts with for OAConfigFile (its whole start-up, the game's default
    // when nothing sets one); a file that cannot be read leaves the name.
    void ReadNameFromConfig();
    // Whether the name is the one ReadNameFromConfig took (an empty one too), not set since.
    bool PlayerNameIsTheGames() const { return !nameGiven_; }

    // The game config file Save to Config writes, and the mod folders beside it that hold one.
    const std::string& OAConfigFile() const { return OAConfigFile_; }
    void SetOAConfigFile(const std::string& path);
    // A scan still running on its thread is waited for first (see CheckConfigFile).
    const TStringList& ModList();
    void SetModList(const TStringList& mods);
    bool HasMods() { return !ModList().empty(); }
    // Rebuilds ModList from the folders beside OAConfigFile's (see ScanMods).
    void ScanMods();
    // Falls back to the config of the home the game wrote last (the game's default file when no
    // home was found) when OAConfigFile names nothing, then rebuilds
    // ModList as ScanMods does, on a thread of its own, so that a home with many mods holds up
    // nothing: scanned runs on that thread once the list is ready, and TakeModScan (or the first
    // ask for ModList) puts it in place and announces it.
    TConfigCheck CheckConfigFile(std::function<void()> scanned = {});
    // Whether a list from CheckConfigFile's scan has not been put in place yet.
    bool ModScanPending() const { return modScan_.valid(); }
    void TakeModScan();
    // The homes of the game found at start-up, in the order FindGameHomes gives.
    const std::vector<TGameHome>& GameHomes() const { return GameHomes_; }
    void SetGameHomes(const std::vector<TGameHome>& homes) { GameHomes_ = homes; }
    std::string ModsBaseDir() const;
    std::string ModConfigPath(const std::string& mod) const;
    // OAConfigFile or ModList changed.
    sigc::signal<void>& signal_config_changed() { return configChanged_; }

    // What the game starts with for a config file (OAConfigFile, a mod's), keyed by its path:
    // read once, when first asked for after a change, and kept until the next change. A save
    // hands in what it worked out (SetStartNames, announced once for all), so nothing is read
    // again after it.
    const TModName& StartName(const std::string& configPath) const;
    void SetStartNames(std::vector<std::pair<std::string, TModName>> names);
    // The files may have changed: everything is read again when next asked for.
    void ForgetStartNames();
    const TChainReader& ChainReader() const { return read_; }
    sigc::signal<void>& signal_start_names_changed() { return startNamesChanged_; }

    // The mods the last Save Select wrote to, in ModList's order.
    const TStringList& SelectedMods() const { return SelectedMods_; }
    void SetSelectedMods(const TStringList& mods);

    // The favourites in their order, and the highlighted one: its index, -1 when the list is
    // empty. Whatever the list does, the highlight stays on an entry while there is one: past
    // the end it moves to the last, and the first entry added takes it.
    const TStringList& Favorites() const { return Favorites_; }
    int HighlightedFavorite() const { return highlighted_; }
    void AddFavorite(const std::string& name);
    void AddFavorites(const TStringList& names);
    // Highlights the first entry equal to name, if any; true then.
    bool HighlightFavorite(const std::string& name);
    // An index out of the list changes nothing.
    void SetHighlightedFavorite(int index);
    // The last entry takes the removed one's place.
    void RemoveFavorite(int index);
    void ClearFavorites();
    sigc::signal<void>& signal_favorites_changed() { return favoritesChanged_; }

    // Where this run's settings file is, and whether the next start keeps its settings in the
    // working folder (the marker there says so).
    const std::string& IniPath() const { return IniPath_; }
    void SetIniPath(const std::string& path) { IniPath_ = path; }
    // The per-user folder the settings file is in, with its trailing "/"; empty for local ones.
    const std::string& ConfigDir() const { return ConfigDir_; }
    void SetConfigDir(const std::string& folder) { ConfigDir_ = folder; }
    bool LocalConfig() const { return LocalConfig_; }
    void SetLocalConfig(bool local) { LocalConfig_ = local; }

    // Set once the run is to end (a signal, the display gone, Quit): a batch under way stops
    // before its next file and leaves its outcome to the ending. Never cleared.
    bool Ending() const { return Ending_; }
    void SetEnding() { Ending_ = true; }
    // The batch save whose outcome the user has not been told yet, as far as it has come: filled
    // file by file while the batch runs, emptied once its summary box has been answered. The
    // ending tells on standard error what one still here saved and did not.
    TBatchSoFar& UntoldBatch() { return UntoldBatch_; }
    const TBatchSoFar& UntoldBatch() const { return UntoldBatch_; }

    // The glyphs the previews, lists and character map draw with, loaded at start-up.
    const TGlyphSet& Glyphs() const { return Glyphs_; }
    void SetGlyphs(const TGlyphSet& glyphs) { Glyphs_ = glyphs; }

  private:
    void KeepHighlightOnAnEntry();

    std::string PlayerName_; // the name given
    bool nameGiven_ = true;
    std::string gameNamePath_; // whose start name stands for the name while none is given
    std::string OAConfigFile_;
    std::vector<TGameHome> GameHomes_;
    TStringList ModList_;
    std::future<TStringList> modScan_; // valid while its list is not in place
    TStringList SelectedMods_;
    TStringList Favorites_;
    int highlighted_ = -1;
    std::string IniPath_;
    std::string ConfigDir_;
    bool LocalConfig_ = false;
    bool Ending_ = false;
    TBatchSoFar UntoldBatch_;
    TGlyphSet Glyphs_;
    TChainReader read_;
    // Each read when first asked for, with the count of ForgetStartNames calls before it, plus
    // one (0: not read): one from before the last call is forgotten, so that forgetting costs
    // nothing however many there are.
    struct TKnownStart {
        std::size_t forgets = 0;
        TModName name;
    };
    mutable std::unordered_map<std::string, TKnownStart> startNames_;
    std::size_t forgets_ = 0;

    sigc::signal<void> nameChanged_;
    sigc::signal<void> startNamesChanged_;
    sigc::signal<void> configChanged_;
    sigc::signal<void> favoritesChanged_;
};
