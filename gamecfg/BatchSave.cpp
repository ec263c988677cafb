#include "gamecfg/BatchSave.hpp"

#include "gamecfg/GamePaths.hpp"
#include "gamecfg/ModNames.hpp"
#include "platform/FileOps.hpp"

#include <map>

TBatchResult SaveNameToSelectedMods(const TStringList& selectedMods,
                                    const std::string& oaConfigFile, const std::string& name,
                                    const TSaveOne& saveOne, const TBatchStep& step,
                                    TBatchSoFar* soFar) {
    TBatchResult result;
    TBatchSoFar unwatched;
    TBatchSoFar& record = soFar ? *soFar : unwatched;
    record = {};
    if (selectedMods.empty()) {
        result.kind = TBatchResult::TKind::OneFile;
        record.name = name;
        record.paths = {oaConfigFile};
        result.oneFile = saveOne(oaConfigFile, name);
        record.saved.push_back(result.oneFile.Ok());
        return result;
    }
    if (!NameFitsConfigLine(name, &result.why)) {
        result.kind = TBatchResult::TKind::Refused;
        return result;
    }
    record.name = name;
    const std::string root = ModsRoot(oaConfigFile);
    record.paths.reserve(selectedMods.size());
    for (const std::string& mod : selectedMods)
        record.paths.push_back(ModConfigPathIn(root, mod));
    // Each file met so far: the one a save left at its path (a save gives it a new identity, so a
    // hard link, which the save parts, is saved on its own), or the unchanged one a failed save
    // left; with the mods that reached it.
    struct TMet {
        TFileId id;
        bool saved;
        TStringList mods;
    };
    std::vector<TMet> met;
    std::map<std::pair<dev_t, ino_t>, std::size_t> metAt; // a file's place in met
    for (std::size_t i = 0; i < selectedMods.size(); ++i) {
        const std::string& mod = selectedMods[i];
        if (step && !step(i, selectedMods.size(), mod)) {
            result.notDone.assign(selectedMods.begin() + static_cast<std::ptrdiff_t>(i),
                                  selectedMods.end());
            break;
        }
        const std::string& path = record.paths[i];
        const std::optional<TFileId> before = FileIdOf(path);
        const auto known = before ? metAt.find({before->dev, before->ino}) : metAt.end();
        if (known != metAt.end()) {
            met[known->second].mods.push_back(mod);
            record.saved.push_back(met[known->second].saved);
            continue;
        }
        const bool saved = saveOne(path, name).Ok();
        record.saved.push_back(saved);
        if (!saved)
            result.failed.push_back(path);
        if (const std::optional<TFileId> after = saved ? FileIdOf(path) : before) {
            metAt[{after->dev, after->ino}] = met.size();
            met.push_back({*after, saved, {mod}});
        }
    }
    for (TMet& m : met)
        if (m.mods.size() > 1)
            result.shared.push_back(std::move(m.mods));
    return result;
}
