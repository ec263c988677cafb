/*
 * Builds the per-user path from HOME, and recognises an install tree by file identity rather than
 * by path text.
 */
#include "common/Places.hpp"

#include "platform/Environment.hpp"
#include "platform/FileOps.hpp"
#include "platform/PathRules.hpp"


std::string PerUserDir() {
    return ExcludeTrailingSeparator(EnvironmentValue("HOME")) + "/" + ".marlix/";
}

bool IsInstallTree(const std::string& program, const std::string& folder) {
    const std::optional<TFileId> data = FileIdOf(DirectoryPart(program) + "../../share/marlix");
    // Without the check on data, two failed lookups would compare equal as empty optionals.
    return data && data == FileIdOf(folder);
}

bool WorkingFolderIsInstallTree() {
    std::string program;
    return ReadLink("/proc/self/exe", program) == 0 && !program.empty() &&
           IsInstallTree(program, ".");
}
