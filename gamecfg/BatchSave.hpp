// Writing PlayerName into the config file of every mod in SelectedMods, with one summary box.
#pragma once

// Every selected mod is attempted, also after a failure; the summary lists the failed paths. With
// no mod selected, OAConfigFile is saved instead and only success gets a box of its own.
void SaveNameToSelectedMods();
