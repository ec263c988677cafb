// The byte-string list type and where local files go.
#pragma once

#include "platform/Image.hpp"

#include <array>
#include <string>
#include <vector>

// Names and paths are 8-bit byte strings; nothing here converts character sets.
using TStringList = std::vector<std::string>;

// Local files (the settings and the marker) resolve against the working folder.
extern const std::string LocalDir;
