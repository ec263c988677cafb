/*
 * Cuts and joins paths as text alone, so links and ".." stay unresolved.
 */
#include "platform/PathRules.hpp"

std::string DirectoryPart(const std::string& p) {
    const auto i = p.find_last_of('/');
    return i == std::string::npos ? std::string() : p.substr(0, i + 1);
}

std::string FileNamePart(const std::string& p) {
    // Without a "/", npos + 1 wraps to 0, so all of p is returned.
    return p.substr(p.find_last_of('/') + 1);
}

std::string IncludeTrailingSeparator(const std::string& p) {
    return !p.empty() && p.back() == '/' ? p : p + "/";
}

std::string ExcludeTrailingSeparator(const std::string& p) {
    return !p.empty() && p.back() == '/' ? p.substr(0, p.size() - 1) : p;
}

std::string FolderPart(const std::string& p) {
    std::string folder = DirectoryPart(p);
    if (folder.empty())
        return ".";
    // Stops at one character: "//" gives "/", while "a//b" gives "a".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
