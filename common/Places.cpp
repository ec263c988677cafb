#include "common/Places.hpp"

#include "platform/FileOps.hpp"
#include "platform/PathRules.hpp"

#include <cstdlib>

std::string PerUserDir() {
    const char* home = std::getenv("HOME");
    return ExcludeTrailingSeparator(home ? home : "") + "/" + ".marlix/";
}

bool IsInstallTree(const std::string& program, const std::string& folder) {
    const std::optional<TFileId> data = FileIdOf(DirectoryPart(program) + "../../share/marlix");
    return data && data == FileIdOf(folder);
}

bool WorkingFolderIsInstallTree() {
    std::string program;
    return ReadLink("/proc/self/exe", program) == 0 && !program.empty() &&
           IsInstallTree(program, ".");
}
