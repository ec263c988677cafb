#include "gamecfg/BatchSave.hpp"

#include "common/uCommon.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/ModNames.hpp"

void SaveNameToSelectedMods() {
    // A name the game's file cannot hold is refused once for the whole batch, not once per mod.
    std::string why;
    if (!SelectedMods.empty() && !NameFitsConfigLine(PlayerName, &why)) {
        ShowMessageBox("OA Config File Error", why, TMsgKind::Error);
        return;
    }
    if (SelectedMods.empty()) {
        if (SaveNameToConfig(OAConfigFile))
            ShowMessageBox("Success", "OpenArena configuration file saved successfully.",
                           TMsgKind::Information);
        return;
    }
    std::string failures;
    for (const std::string& mod : SelectedMods) {
        const std::string path = ModConfigPath(mod);
        if (!SaveNameToConfig(path))
            failures += path + "\n";
    }
    if (failures.empty())
        ShowMessageBox("Success", "All config files saved successfully.", TMsgKind::Information);
    else
        ShowMessageBox("Error", "Error saving config files: \n" + failures, TMsgKind::Error);
}
