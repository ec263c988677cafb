/*
 * Works out the name a mod's config file gives the game, and which command had the last word on
 * it. ReadModName takes a q3config.cfg through the whole start-up chain and any other file on its
 * own; ModNameFrom turns a chain result into the fields to show. The path helpers at the end find
 * a mod's config file and the folder of the mods.
 */
#include "gamecfg/ModNames.hpp"

#include "gamecfg/ChainSave.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/PathRules.hpp"

#include <algorithm>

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

TModName ReadModName(const std::string& configPath, const TChainReader& read) {
    if (FileNamePart(configPath) == "q3config.cfg")
        return ModNameFrom(configPath, ReadGameNameFor(configPath, read));
    TModName mod;
    mod.runByGame = false;
    switch (ReadConfigName(configPath, mod.name)) {
    case TNameRead::Name:
        mod.readable = true;
        mod.fileHoldsName = true;
        mod.fileName = mod.name;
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

TModName ModNameFrom(const std::string& configPath, const TGameName& game) {
    TModName mod;
    // Filled in before the readable check, so the last command is reported even where this config
    // file never ran.
    if (game.known && !game.steps.empty()) {
        mod.lastFile = game.steps.back().file;
        mod.lastLine = game.steps.back().line;
    }
    const std::string key = ChainPathOf(configPath);
    // The chain runs every config file it can read; one it never ran cannot be read (or is gone).
    mod.readable = std::find(game.files.begin(), game.files.end(), key) != game.files.end();
    if (!mod.readable)
        return mod;
    const auto own = std::find_if(game.steps.rbegin(), game.steps.rend(), [&](const TNameStep& s) {
        return s.file == key && s.kind == TNameStepKind::Value;
    });
    mod.fileHoldsName = own != game.steps.rend();
    mod.fileName = mod.fileHoldsName ? own->name : std::string();
    if (!game.known) {
        mod.known = false;
        mod.name = mod.fileHoldsName ? mod.fileName : std::string(GameDefaultName);
        mod.source = "the game's start-up cannot be worked out: " + game.reason;
        return mod;
    }
    mod.name = game.name;
    // Left empty when the last step is this file's own. Two FolderPart calls lead from
    // /g/baseoa/q3config.cfg to /g, the folder above the mod's.
    if (!game.steps.empty() && game.steps.back().file != key) {
        const TNameStep& last = game.steps.back();
        mod.setBy = DescribeStep(last, FolderPart(FolderPart(configPath))) +
                    KindWords(last.kind);
        mod.source = "set by " + mod.setBy;
    }
    return mod;
}

std::string ModConfigPath(const std::string& oaConfigFile, const std::string& mod) {
    return ModConfigPathIn(ModsRoot(oaConfigFile), mod);
}

std::string ModsRoot(const std::string& oaConfigFile) {
    return ExcludeTrailingSeparator(ModsBaseDir(oaConfigFile));
}
