/*
 * Holds the session's state and announces changes through signals, emitted after the new values
 * are stored so that handlers read them. What the game starts with is read from disk on demand and
 * cached by path in startNames_, and the player name falls back on that cache while none has been
 * given. The mod list may come from a worker thread: CheckConfigFile starts it, and the next ask
 * for the list waits for it and puts it in place.
 */
#include "model/Model.hpp"

#include "gamecfg/ModNames.hpp"
#include "gamecfg/NameLine.hpp"

#include "platform/ThreadPriority.hpp"

#include <algorithm>
#include <system_error>

std::string TModel::PlayerName() const {
    return nameGiven_ ? PlayerName_ : StartName(gameNamePath_).name;
}

void TModel::SetPlayerName(const std::string& name) {
    PlayerName_ = name;
    nameGiven_ = true;
    nameChanged_.emit();
}

void TModel::ReadNameFromConfig() {
    // The name the game starts with: its default for a config that sets none, nothing for a
    // file that cannot be read (the given name then stays).
    if (!StartName(OAConfigFile_).readable)
        return;
    // The path is copied, so a later SetOAConfigFile leaves the name tied to the file it was taken
    // from.
    gameNamePath_ = OAConfigFile_;
    nameGiven_ = false;
    nameChanged_.emit();
}

void TModel::SetOAConfigFile(const std::string& path) {
    OAConfigFile_ = path;
    startNames_.clear();
    configChanged_.emit();
}

const TStringList& TModel::ModList() {
    TakeModScan();
    return ModList_;
}

void TModel::SetModList(const TStringList& mods) {
    if (modScan_.valid())
        modScan_.get(); // a list set now is newer than the scan's
    ModList_ = mods;
    startNames_.clear();
    configChanged_.emit();
}

// The reference points into startNames_, so it holds only until SetOAConfigFile, SetModList or a
// changed path in CheckConfigFile clears the map.
const TModName& TModel::StartName(const std::string& configPath) const {
    TKnownStart& known = startNames_[configPath];
    // After two ForgetStartNames calls the stamp wanted is 3: an entry stamped 2 is read again, as
    // is a new one with 0.
    if (known.forgets != forgets_ + 1)
        known = {forgets_ + 1, ReadModName(configPath, read_)};
    return known.name;
}

void TModel::SetStartNames(std::vector<std::pair<std::string, TModName>> names) {
    for (auto& [path, name] : names)
        startNames_[path] = {forgets_ + 1, std::move(name)};
    startNamesChanged_.emit();
    if (!nameGiven_)
        nameChanged_.emit();
}

void TModel::ForgetStartNames() {
    ++forgets_;
    startNamesChanged_.emit();
    if (!nameGiven_)
        nameChanged_.emit();
}

void TModel::ScanMods() {
    SetModList(::ScanMods(OAConfigFile_));
}

// A changed path is not announced here; the signal comes when the mod list is put in place.
TConfigCheck TModel::CheckConfigFile(std::function<void()> scanned) {
    std::string path = OAConfigFile_;
    const TConfigCheck check = CheckConfigFileAmong(path, GameHomes_);
    if (path != OAConfigFile_) // what was read for the file kept still holds
        startNames_.clear();
    OAConfigFile_ = path;
    if (modScan_.valid())
        modScan_.get();
    try {
        modScan_ = std::async(std::launch::async, [path, scanned = std::move(scanned)] {
            // Below the main thread, which it would otherwise hold up on a single core.
            LowerThisThreadsPriority();
            TStringList mods = ::ScanMods(path);
            // The future gets the list only when this lambda returns, so scanned must not call
            // ModList or TakeModScan itself: it would wait for its own thread.
            if (scanned)
                scanned();
            return mods;
        });
    } catch (const std::system_error&) {
        // Here the list is in place and announced before the return, and scanned is not called.
        ScanMods(); // no thread to be had
    }
    return check;
}

void TModel::TakeModScan() {
    if (!modScan_.valid())
        return;
    // get() leaves modScan_ invalid before the signal, so a handler may call ModList.
    ModList_ = modScan_.get(); // the files the start-up names came from are unchanged
    configChanged_.emit();
}

std::string TModel::ModsBaseDir() const {
    return ::ModsBaseDir(OAConfigFile_);
}

std::string TModel::ModConfigPath(const std::string& mod) const {
    return ::ModConfigPath(OAConfigFile_, mod);
}

void TModel::SetSelectedMods(const TStringList& mods) {
    SelectedMods_ = mods;
}

void TModel::KeepHighlightOnAnEntry() {
    const int last = static_cast<int>(Favorites_.size()) - 1;
    if (highlighted_ > last)
        highlighted_ = last;
    else if (highlighted_ < 0 && last >= 0)
        highlighted_ = 0;
}

void TModel::AddFavorite(const std::string& name) {
    AddFavorites({name});
}

void TModel::AddFavorites(const TStringList& names) {
    Favorites_.insert(Favorites_.end(), names.begin(), names.end());
    KeepHighlightOnAnEntry();
    favoritesChanged_.emit();
}

bool TModel::HighlightFavorite(const std::string& name) {
    const auto at = std::find(Favorites_.begin(), Favorites_.end(), name);
    if (at == Favorites_.end())
        return false;
    SetHighlightedFavorite(static_cast<int>(at - Favorites_.begin()));
    return true;
}

void TModel::SetHighlightedFavorite(int index) {
    if (index < 0 || index >= static_cast<int>(Favorites_.size()))
        return;
    highlighted_ = index;
    favoritesChanged_.emit();
}

void TModel::RemoveFavorite(int index) {
    if (index < 0 || index >= static_cast<int>(Favorites_.size()))
        return;
    // Removing index 1 from A, B, C, D leaves A, D, C; a highlight at 3 then moves to 2, on C.
    Favorites_[index] = Favorites_.back();
    Favorites_.pop_back();
    KeepHighlightOnAnEntry();
    favoritesChanged_.emit();
}

void TModel::ClearFavorites() {
    Favorites_.clear();
    highlighted_ = -1;
    favoritesChanged_.emit();
}
