/*
 * Cuts a path just after its last separator, so DirectoryPart and FileNamePart joined give the
 * path back, as "a/b\c" gives "a/b\" and "c".
 */
#include "common/PathRules.hpp"

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

namespace {
std::string::size_type LastSeparator(const std::string& p) {
    return p.find_last_of("/\\");
}
} // namespace

std::string DirectoryPart(const std::string& p) {
    const auto i = LastSeparator(p);
    return i == std::string::npos ? std::string() : p.substr(0, i + 1);
}

std::string FileNamePart(const std::string& p) {
    const auto i = LastSeparator(p);
    return i == std::string::npos ? p : p.substr(i + 1);
}

std::string IncludeTrailingSeparator(const std::string& p) {
    return !p.empty() && IsPathSeparator(p.back()) ? p : p + "/";
}

// Takes off one separator at most: "a//" becomes "a/", and "/" becomes empty.
std::string ExcludeTrailingSeparator(const std::string& p) {
    return !p.empty() && IsPathSeparator(p.back()) ? p.substr(0, p.size() - 1) : p;
}
