// Process-wide application state shared by every module, and the one way to report to the user.
#pragma once

#include "platform/Image.hpp"
#include "platform/MsgKind.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Names and paths are 8-bit byte strings; nothing here converts character sets.
using TStringList = std::vector<std::string>;

class TIniFile;

extern std::string PlayerName;
extern std::string SavedName;
extern std::string OAConfigFile;
extern const std::string LocalDir; // always empty: local files resolve against the working folder
extern std::string ConfigDir;
extern std::string IniPath;
extern bool LocalConfig;
extern TIniFile* IniFile; // the open settings file, only while LoadSettings or SaveSettings runs
extern TStringList ModList;
extern TStringList SelectedMods;
extern std::array<TImage, 128> CharImages;

using THook = void (*)();
extern THook LoadFavoritesHook;
extern THook SaveFavoritesHook;

// A modal box with one OK button. Every report to the user goes through here.
void ShowMessageBox(const std::string& caption, const std::string& text, TMsgKind kind);

// A modal box that asks: one button per caption in buttons, the one that changes nothing last.
// Returns the index of the button pressed; a box closed any other way gives the last.
int AskMessageBox(const std::string& caption, const std::string& text, TMsgKind kind,
                  const TStringList& buttons);

// The presenter that both boxes go through: ShowMessageBox passes the one button "OK". Start-up
// installs the real message box; tests install a recorder. Without one, boxes go to standard
// error and questions get their last answer. Returns the presenter it replaces.
using TMessagePresenter = std::function<int(const std::string& caption, const std::string& text,
                                            TMsgKind kind, const TStringList& buttons)>;
TMessagePresenter SetMessagePresenter(TMessagePresenter presenter);
