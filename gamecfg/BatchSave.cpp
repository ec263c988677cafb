#include "gamecfg/BatchSave.hpp"

#include "gamecfg/ModNames.hpp"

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
    for (const std::string& mod : selectedMods) {
        const std::string path = ModConfigPath(mod);
        if (!saveOne(path, name).Ok())
            result.failed.push_back(path);
    }
    return result;
}
