// The byte-string list type, where local files go, and the one way to report to the user.
#pragma once

#include "platform/Image.hpp"
#include "platform/MsgKind.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Names and paths are 8-bit byte strings; nothing here converts character sets.
using TStringList = std::vector<std::string>;

// Local files (the settings and the marker) resolve against the working folder.
extern const std::string LocalDir;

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
