// Splitting and joining paths. Both '/' and '\' separate when a path is split; '/' is the one
// added. A doubled '/' that joining produces is kept, since callers show such paths as built.
#pragma once

#include <string>

bool IsPathSeparator(char c);
std::string DirectoryPart(const std::string& p); // up to and including the last separator
std::string FileNamePart(const std::string& p);  // after the last separator
std::string IncludeTrailingSeparator(const std::string& p);
std::string ExcludeTrailingSeparator(const std::string& p);
