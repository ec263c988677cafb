// Writing PlayerName into one game config file without ever risking the file: the new content is
// built in temp.new beside it and renamed over it, so the path always names a complete file.
#pragma once

#include <cstddef>
#include <string>

// The longest name the game keeps: it writes a setting back only while `seta <setting> "<value>"`
// and its line end fit in 1,024 bytes, which also keeps the line within one console command.
constexpr std::size_t MaxConfigNameBytes = 1010;

// False when the game's config file cannot hold name: a double quote would end the value early
// and the game would run the rest as console commands; CR, LF and NUL split or cut the line; a
// name over MaxConfigNameBytes is cut by the console, which runs the rest as commands, and dropped
// by the game's own rewrite. why, when given, receives a sentence for the user that names the
// offending character, or the length and the limit.
bool NameFitsConfigLine(const std::string& name, std::string* why);

// Rewrites path with the value of every name command set to PlayerName, or the name line added
// when it has none (see CopyWithName); the previous content stays at <folder>//<file>.bak. A link
// at path is followed: the file it names is rewritten and keeps its permission bits and, where
// the process may, its owner. A missing file in an existing folder is created with the name line
// alone after the user agrees. False after a box has said why (caption "OA Config File Error"),
// or when the user declined; the file is then as it was and no temp.new is left.
bool SaveNameToConfig(const std::string& path);
