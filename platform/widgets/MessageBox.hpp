// The message box behind ShowMessageBox: caption, text, icon kind and one OK button.
#pragma once

#include "platform/MsgKind.hpp"

#include <string>

// Opens a real modal message box and returns when it is closed. Needs the toolkit initialised.
void PresentMessageBox(const std::string& caption, const std::string& text, TMsgKind kind);
