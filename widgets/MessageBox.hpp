// The message box behind ShowMessageBox and AskMessageBox: caption, text, icon kind, buttons.
#pragma once

#include "platform/MsgKind.hpp"

#include <string>
#include <vector>

// Opens a real modal message box with one button per caption and returns the index of the one
// pressed; a box closed any other way (Escape) gives the last, Enter the first. Each button gets
// a mnemonic: Alt with the first letter of its caption that no earlier one has taken (or the one
// a "_" in the caption marks). Needs the toolkit initialised.
int PresentMessageBox(const std::string& caption, const std::string& text, TMsgKind kind,
                      const std::vector<std::string>& buttons);
