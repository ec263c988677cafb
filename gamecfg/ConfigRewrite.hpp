// Writing PlayerName into one game config file without ever risking the file: the new content is
// built in temp.new beside it and renamed over it, so the path always names a complete file.
#pragma once

#include <string>

// False when the game's config file cannot hold name: a double quote would end the value early
// and the game would run the rest as console commands; CR, LF and NUL split or cut the line.
// why, when given, receives a sentence for the user that names the offending character.
bool NameFitsConfigLine(const std::string& name, std::string* why);

// Rewrites path with every name line replaced by the line for PlayerName; the previous content
// stays at <folder>//<file>.bak. A link at path is followed: the file it names is rewritten and
// keeps its permission bits and, where the process may, its owner. False after an error box
// (caption "OA Config File Error") has said why; the file is then as it was and no temp.new is
// left.
bool SaveNameToConfig(const std::string& path);
