// The message box behind ShowMessageBox and AskMessageBox: caption, text, icon kind, buttons.
#pragma once

#include "platform/MsgKind.hpp"

#include <string>
#include <vector>

// Opens a real modal message box with one button per caption and returns the index of the one
// pressed; a box closed any other way gives the last. Needs the toolkit initialised.
int PresentMessageBox(const std::string& caption, const std::string& text, TMsgKind kind,
                      const std::vector<std::string>& buttons);
