// The one way to report to the user, for ui/ and app/ alone: the core returns what happened and
// includes nothing of this, so it cannot open a box.
#pragma once

#include "common/uCommon.hpp"
#include "platform/MsgKind.hpp"

#include <functional>
#include <string>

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
