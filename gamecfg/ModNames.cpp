#include "gamecfg/ModNames.hpp"

#include "common/PathRules.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/FileOps.hpp"

#include <fcntl.h>
#include <sys/stat.h>

const char* const GameDefaultName = "UnnamedPlayer";

namespace {

bool IsReadableFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    CloseFd(fd);
    return regular;
}

} // namespace

TModName ReadModName(const std::string& configPath) {
    TModName mod;
    if (ReadNameFromFile(configPath, mod.name)) {
        mod.readable = true;
    } else if (IsReadableFile(configPath)) {
        mod.readable = true;
        mod.name = GameDefaultName;
    }
    return mod;
}

std::string ModConfigPath(const std::string& mod) {
    return ExcludeTrailingSeparator(ModsBaseDir()) + "/" + mod + "/q3config.cfg";
}
