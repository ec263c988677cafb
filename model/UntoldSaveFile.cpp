#include "model/UntoldSaveFile.hpp"

#include "platform/IniFile.hpp"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

const char* const kSection = "Save Outcome";

// A count as stored; none when it is missing, negative or no number.
std::size_t ReadCount(const TIniFile& ini, const char* key) {
    return static_cast<std::size_t>(std::max(ini.ReadInteger(kSection, key, 0), 0));
}

// The paths stored under prefix1, prefix2, ... up to count, in that order. Only the keys present
// are looked at, so a hand-edited count of two billion costs nothing.
TStringList ReadPaths(const TIniFile& ini, const std::vector<std::string>& keys,
                      const std::string& prefix, std::size_t count) {
    std::map<std::size_t, std::string> found;
    for (const std::string& key : keys) {
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::size_t number = 0;
        const char* first = key.data() + prefix.size();
        const char* end = key.data() + key.size();
        const auto [next, error] = std::from_chars(first, end, number);
        if (error == std::errc() && next == end && number >= 1 && number <= count &&
            key == prefix + std::to_string(number))
            found.emplace(number, ini.ReadString(kSection, key, ""));
    }
    TStringList paths;
    for (auto& entry : found)
        if (!entry.second.empty())
            paths.push_back(std::move(entry.second));
    return paths;
}

void WritePaths(TIniFile& ini, const char* countKey, const std::string& prefix, std::size_t count,
                const TStringList& paths) {
    ini.WriteString(kSection, countKey, std::to_string(count));
    std::size_t number = 0;
    for (const std::string& path : paths)
        ini.WriteString(kSection, prefix + std::to_string(++number), path);
}

} // namespace

TUntoldSave UntoldSaveOf(const TBatchSoFar& batch) {
    TUntoldSave save;
    save.name = batch.name;
    for (std::size_t i = 0; i < batch.paths.size(); ++i) {
        const bool saved = i < batch.saved.size() && batch.saved[i];
        ++(saved ? save.savedCount : save.notSavedCount);
        if (TIniFile::CanHold(batch.paths[i]))
            (saved ? save.saved : save.notSaved).push_back(batch.paths[i]);
    }
    return save;
}

TUntoldSave LoadUntoldSave(const TIniFile& ini) {
    TUntoldSave save;
    save.name = ini.ReadString(kSection, "Name", "");
    save.savedCount = ReadCount(ini, "Saved");
    save.notSavedCount = ReadCount(ini, "NotSaved");
    const std::vector<std::string> keys = ini.ReadSection(kSection);
    save.saved = ReadPaths(ini, keys, "Saved", save.savedCount);
    save.notSaved = ReadPaths(ini, keys, "NotSaved", save.notSavedCount);
    return save;
}

void SaveUntoldSave(const TUntoldSave& save, TIniFile& ini) {
    ini.EraseSection(kSection);
    if (save.Empty())
        return;
    // A name with a line break never reaches a config file, so it cannot be one saved here.
    ini.WriteString(kSection, "Name", TIniFile::CanHold(save.name) ? save.name : "");
    WritePaths(ini, "Saved", "Saved", save.savedCount, save.saved);
    WritePaths(ini, "NotSaved", "NotSaved", save.notSavedCount, save.notSaved);
}
