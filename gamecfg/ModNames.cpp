#include "gamecfg/ModNames.hpp"

#include "common/PathRules.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"

const char* const GameDefaultName = "UnnamedPlayer";

TModName ReadModName(const std::string& configPath) {
    TModName mod;
    switch (ReadConfigName(configPath, mod.name)) {
    case TNameRead::Name:
        mod.readable = true;
        break;
    case TNameRead::NoName:
        mod.readable = true;
        mod.name = GameDefaultName;
        break;
    case TNameRead::Unreadable:
        break;
    }
    return mod;
}

std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod) {
    return ModConfigPathIn(ExcludeTrailingSeparator(ModsBaseDir(oaConfigFile)), mod);
}
