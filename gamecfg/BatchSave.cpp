#include "gamecfg/BatchSave.hpp"

#include "gamecfg/ModNames.hpp"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// A file as the system knows it, whatever links lead to it.
struct TFileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const TFileId& o) const { return dev == o.dev && ino == o.ino; }
};

std::optional<TFileId> IdOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TFileId{st.st_dev, st.st_ino};
}

} // namespace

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
        const std::optional<TFileId> before = IdOf(path);
        auto known = std::find_if(met.begin(), met.end(),
                                  [&](const TMet& m) { return before && m.id == *before; });
        if (known != met.end()) {
            known->mods.push_back(mod);
            continue;
        }
        const bool saved = saveOne(path, name).Ok();
        if (!saved)
            result.failed.push_back(path);
        if (const std::optional<TFileId> after = saved ? IdOf(path) : before)
            met.push_back({*after, {mod}});
    }
    for (TMet& m : met)
        if (m.mods.size() > 1)
            result.shared.push_back(std::move(m.mods));
    return result;
}
