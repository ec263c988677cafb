// Splitting and joining paths, the one way for every path Marlix handles: the user's, the game's
// and those handed to the system. Only "/" separates, as on Linux, where "\" is an ordinary byte
// of a file name. A doubled "/" that joining produces is kept, since callers show such paths as
// built.
#pragma once

#include <string>

std::string DirectoryPart(const std::string& p); // up to and including the last "/"; "" for none
std::string FileNamePart(const std::string& p);  // after the last "/"; all of p for none
std::string IncludeTrailingSeparator(const std::string& p); // p ending in "/"
std::string ExcludeTrailingSeparator(const std::string& p); // p less one trailing "/"
// The folder p lies in, without its trailing "/"s: "/" for a path in the root, "." for a bare
// name (the working folder). The folder of "/" and of "." is itself.
std::string FolderPart(const std::string& p);
