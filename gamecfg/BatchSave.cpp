#include "gamecfg/BatchSave.hpp"

#include "gamecfg/ModNames.hpp"
#include "platform/FileOps.hpp"

#include <algorithm>

TBatchResult SaveNameToSelectedMods(const TStringList& selectedMods,
                                    const std::string& oaConfigFile, const std::string& name,
                                    const TSaveOne& saveOne) {
    TBatchResult result;
    if (selectedMods.empty()) {
        result.kind = TBatchResult::TKind::OneFile;
        result.oneFile = saveOne(oaConfigFile, name);
        return result;
    }
    if (!NameFitsConfigLine(name, &result.why)) {
        result.kind = TBatchResult::TKind::Refused;
        return result;
    }
    // Each file met so far: the one a save left at its path (a save gives it a new identity, so a
    // hard link, which the save parts, is saved on its own), or the unchanged one a failed save
    // left; with the mods that reached it.
    struct TMet {
        TFileId id;
        TStringList mods;
    };
    std::vector<TMet> met;
    for (const std::string& mod : selectedMods) {
        const std::string path = ModConfigPath(mod);
        const std::optional<TFileId> before = FileIdOf(path);
        auto known = std::find_if(met.begin(), met.end(),
                                  [&](const TMet& m) { return before && m.id == *before; });
        if (known != met.end()) {
            known->mods.push_back(mod);
            continue;
        }
        const bool saved = saveOne(path, name).Ok();
        if (!saved)
            result.failed.push_back(path);
        if (const std::optional<TFileId> after = saved ? FileIdOf(path) : before)
            met.push_back({*after, {mod}});
    }
    for (TMet& m : met)
        if (m.mods.size() > 1)
            result.shared.push_back(std::move(m.mods));
    return result;
}
