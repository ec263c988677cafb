#include "common/Places.hpp"

#include "platform/PathRules.hpp"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string PerUserDir() {
    const char* home = std::getenv("HOME");
    return ExcludeTrailingSeparator(home ? home : "") + "/" + ".marlix/";
}

bool IsInstallTree(const std::string& program, const std::string& folder) {
    const std::string data = DirectoryPart(program) + "../../share/marlix";
    struct stat a, b;
    return ::stat(data.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WorkingFolderIsInstallTree() {
    char program[4096];
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    return n > 0 && IsInstallTree(std::string(program, static_cast<std::size_t>(n)), ".");
}
