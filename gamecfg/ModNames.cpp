#include "gamecfg/ModNames.hpp"

#include "gamecfg/ChainSave.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/PathRules.hpp"

namespace {

const char* KindWords(TNameStepKind kind) {
    switch (kind) {
    case TNameStepKind::Unset:
        return " (unset name)";
    case TNameStepKind::Restart:
        return " (cvar_restart)";
    case TNameStepKind::Reset:
        return " (reset name)";
    case TNameStepKind::Toggle:
        return " (toggle)";
    case TNameStepKind::Value:
    case TNameStepKind::Vstr:
        break;
    }
    return "";
}

} // namespace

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
        return mod;
    }
    if (FileNamePart(configPath) != "q3config.cfg")
        return mod;
    const TGameName game = ReadGameNameFor(configPath);
    if (!game.known) {
        mod.known = false;
        mod.source = "the game's start-up cannot be worked out: " + game.reason;
        return mod;
    }
    mod.name = game.name;
    if (!game.steps.empty() && game.steps.back().file != ChainPathOf(configPath)) {
        const TNameStep& last = game.steps.back();
        const std::string folder = ExcludeTrailingSeparator(DirectoryPart(configPath));
        mod.source = "set by " + DescribeStep(last, ExcludeTrailingSeparator(DirectoryPart(folder))) +
                     KindWords(last.kind);
    }
    return mod;
}

std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod) {
    return ModConfigPathIn(ExcludeTrailingSeparator(ModsBaseDir(oaConfigFile)), mod);
}
