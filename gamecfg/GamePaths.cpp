#include "gamecfg/GamePaths.hpp"

#include "common/uCommon.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/Environment.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileTests.hpp"
#include "platform/PathRules.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const std::string ConfigFileName = "q3config.cfg";

// A single leading "." hides a name; "..", and names that begin with it, stay visible.
bool IsHiddenName(const std::string& name) {
    return name.size() >= 2 && name[0] == '.' && name[1] != '.';
}

// Byte order with A to Z taken as a to z; only names equal that way compare by their bytes.
bool ModNameLess(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return static_cast<unsigned char>(AsciiLower(c)); };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]);
    if (a.size() != b.size())
        return a.size() < b.size();
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

} // namespace

std::string DefaultConfigPath() {
    return IncludeTrailingSeparator(EnvironmentValue("HOME")) + ".openarena/baseoa/" +
           ConfigFileName;
}

bool ConfigFileExists(const std::string& path) {
    return !path.empty() && PathExists(path);
}

// Only a stored path that has gone was selected before; with none stored (a first start) the
// default is taken without a word.
TConfigCheck CheckConfigFile(std::string& oaConfigFile) {
    if (ConfigFileExists(oaConfigFile))
        return TConfigCheck::Found;
    const bool stored = !oaConfigFile.empty();
    oaConfigFile = DefaultConfigPath();
    if (!ConfigFileExists(oaConfigFile))
        return TConfigCheck::NoneFound;
    return stored ? TConfigCheck::DefaultChosen : TConfigCheck::DefaultTaken;
}

std::string ModsBaseDir(const std::string& oaConfigFile) {
    // A config in the root lies in no mod folder, so nothing holds the mods.
    return DirectoryPart(ExcludeTrailingSeparator(FolderPart(oaConfigFile)));
}

std::string ModConfigPathIn(const std::string& root, const std::string& mod) {
    return root + "/" + mod + "/" + ConfigFileName;
}

TStringList ScanMods(const std::string& oaConfigFile) {
    TStringList mods;
    const std::string base = ModsBaseDir(oaConfigFile);
    TStringList names;
    if (ListFolder(base.empty() ? "." : base, names) != 0 && names.empty())
        return mods;
    for (std::string& name : names) {
        // The existence test keeps the doubled "/" the join gives: it is the path as built. A
        // file found under name makes name a folder (or a link to one): one look per entry.
        if (!IsHiddenName(name) && ConfigFileExists(ModConfigPathIn(base, name)))
            mods.push_back(std::move(name));
    }
    std::sort(mods.begin(), mods.end(), ModNameLess);
    return mods;
}
