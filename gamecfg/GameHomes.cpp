/*
 * Turns the user's home and XDG data folders into a fixed list of places a game may keep its
 * files, and keeps those that exist and hold a baseoa config. Later calls work on that list: one
 * picks the home with the latest config time, another finds the home a given path lies in, and a
 * third uses the pick to replace a missing config path. Folders are compared by file identity as
 * well as by name, so links and second mounts of one folder count as the same place.
 */
#include "gamecfg/GameHomes.hpp"

#include "gamecfg/GamePaths.hpp"
#include "platform/Environment.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileTests.hpp"
#include "platform/PathRules.hpp"

#include <optional>

namespace {

// A place to look, not yet known to exist. flatpakId is "" rather than null where no Flatpak is
// involved, because it is copied into a std::string.
struct TCandidate {
    const char* kind;
    const char* flatpakId;
    std::string folder;
};

// Drops one trailing "/" before adding its own, so "/data/" and "OpenArena" give
// "/data/OpenArena". An empty folder or "/" gives a path under the root.
std::string Joined(const std::string& folder, const std::string& rest) {
    return (!folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1)
                                                    : folder) +
           "/" + rest;
}

// Sources: Debian's /usr/games/openarena and Fedora's openarena.sh (+set com_homepath
// .openarena); OpenArena's engine, code/sys/sys_unix.c (Sys_SetXdgDataHomePath,
// HOMEPATH_NAME_XDG "OpenArena"); flathub/ws.openarena.OpenArena (--persist=.openarena);
// flathub/io.github.ec_.Quake3e.OpenArena, openarena-q3e (+set fs_homepath
// ${XDG_DATA_HOME}/homepath, else $HOME/.openarena); ioquake3, code/sys/sys_unix.c (under
// FLATPAK_ID: $XDG_DATA_HOME + com_homepath without its leading "."); Quake3e,
// code/unix/unix_shared.c ($HOME/.q3a).
std::vector<TCandidate> Candidates(const TGamePlaces& places) {
    const std::string home = places.home;
    const std::string data =
        places.xdgDataHome.empty() ? Joined(home, ".local/share") : places.xdgDataHome;
    // Keeps its trailing "/", since the entries below append the app id directly.
    const std::string apps = Joined(home, ".var/app/");
    return {
        {"Packaged game (Debian, Ubuntu, Fedora) or OpenArena 0.8.8", "",
         Joined(home, ".openarena")},
        {"OpenArena's own engine (XDG data folder)", "", Joined(data, "OpenArena")},
        {"Flatpak (ws.openarena.OpenArena)", "ws.openarena.OpenArena",
         apps + "ws.openarena.OpenArena/.openarena"},
        {"Flatpak (io.github.ec_.Quake3e.OpenArena)", "io.github.ec_.Quake3e.OpenArena",
         apps + "io.github.ec_.Quake3e.OpenArena/data/homepath"},
        {"Flatpak (io.github.ec_.Quake3e.OpenArena)", "io.github.ec_.Quake3e.OpenArena",
         apps + "io.github.ec_.Quake3e.OpenArena/.openarena"},
        {"Flatpak (org.ioquake3.ioquake3)", "org.ioquake3.ioquake3",
         apps + "org.ioquake3.ioquake3/data/openarena"},
        {"Flatpak (org.ioquake3.ioquake3)", "org.ioquake3.ioquake3",
         apps + "org.ioquake3.ioquake3/data/q3a"},
        {"ioquake3 or Quake3e (~/.q3a)", "", Joined(home, ".q3a")},
    };
}

// path with links and dot entries resolved as far as it exists, the rest appended as it stands.
std::string Resolved(const std::string& path) {
    // Climbs from the full path until a part resolves, moving each missing name to the front of
    // rest. With /home/u there but /home/u/new missing, /home/u/new/x.cfg collects "new/x.cfg" and
    // puts it after the real path of /home/u.
    std::string head = path;
    std::string rest;
    while (!head.empty()) {
        std::string out;
        if (RealPath(head, out) == 0)
            return rest.empty() ? out : out + "/" + rest;
        const std::string folder = DirectoryPart(head);
        if (folder.empty())
            return path;
        rest = rest.empty() ? FileNamePart(head) : FileNamePart(head) + "/" + rest;
        // Cuts the separator that ends folder. For a name directly under the root this leaves head
        // empty, which ends the loop, and path comes back unchanged.
        head = folder.substr(0, folder.size() - 1);
    }
    return path;
}

} // namespace

TGamePlaces TGamePlaces::FromEnvironment() {
    return {EnvironmentValue("HOME"), EnvironmentValue("XDG_DATA_HOME")};
}

std::string TGameHome::ConfigPath() const {
    return ModConfigPathIn(folder, "baseoa");
}

std::vector<TGameHome> FindGameHomes(const TGamePlaces& places) {
    std::vector<TGameHome> homes;
    // Runs parallel to homes: ids[i] is the identity of homes[i].folder, so both must grow
    // together.
    std::vector<TFileId> ids;
    for (const TCandidate& c : Candidates(places)) {
        TGameHome home{c.kind, c.folder, c.flatpakId, 0};
        const std::optional<TFileId> id = FileIdOf(c.folder);
        if (!id || !ModifiedTime(home.ConfigPath(), home.configTime))
            continue;
        std::size_t same = 0;
        while (same < ids.size() && !(ids[same] == *id))
            ++same;
        if (same == ids.size()) {
            homes.push_back(home);
            ids.push_back(*id);
        } else if (IsLink(homes[same].folder) && !IsLink(home.folder)) {
            // Replacing in place keeps the earlier position in the order, and ids needs no change
            // because both folders have the same identity.
            homes[same] = home; // the engine's link gives way to the folder it leads to
        }
    }
    return homes;
}

// The strict comparison keeps the first of equal times. The result points into homes, so it holds
// only while that vector is neither changed nor destroyed.
const TGameHome* NewestHome(const std::vector<TGameHome>& homes) {
    const TGameHome* newest = nullptr;
    for (const TGameHome& home : homes)
        if (!newest || home.configTime > newest->configTime)
            newest = &home;
    return newest;
}

bool FolderHolds(const std::string& folder, const std::string& path) {
    const std::optional<TFileId> target = FileIdOf(folder);
    if (!target)
        return false;
    const std::string file = Resolved(path);
    // Each folder up to the root, which is its own folder.
    for (std::string folder = FolderPart(file), last; folder != last;
         last = folder, folder = FolderPart(folder)) {
        // A folder that doesn't exist has no identity and is passed over, so the walk goes on to
        // its parents.
        const std::optional<TFileId> up = FileIdOf(folder);
        if (up && *up == *target)
            return true;
    }
    return false;
}

bool PathLiesIn(const std::string& folder, const std::string& path) {
    const std::string base = Resolved(folder);
    const std::string file = Resolved(path);
    // The character after the base must be a separator: with base /home/u/.q3a, the file
    // /home/u/.q3a-old/x has "-" there and doesn't match by name.
    return (file.size() > base.size() && file.compare(0, base.size(), base) == 0 &&
            (base.back() == '/' || file[base.size()] == '/')) ||
           FolderHolds(folder, path);
}

const TGameHome* HomeHolding(const std::vector<TGameHome>& homes, const std::string& path) {
    for (const TGameHome& home : homes)
        if (PathLiesIn(home.folder, path))
            return &home;
    return nullptr;
}

TConfigCheck CheckConfigFileAmong(std::string& oaConfigFile, const std::vector<TGameHome>& homes) {
    const TGameHome* newest = NewestHome(homes);
    if (!newest || ConfigFileExists(oaConfigFile))
        return CheckConfigFile(oaConfigFile);
    // Must be read before the path is overwritten, as it decides which result is returned.
    const bool stored = !oaConfigFile.empty();
    oaConfigFile = newest->ConfigPath();
    return stored ? TConfigCheck::DefaultChosen : TConfigCheck::DefaultTaken;
}

// The ioquake3 Flatpak is among the candidates, yet gives false here.
bool IsOpenArenaFlatpak(const std::string& appId) {
    return appId == "ws.openarena.OpenArena" || appId == "io.github.ec_.Quake3e.OpenArena";
}
