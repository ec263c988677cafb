// The homes of packaged games: one temporary HOME per layout, what is found, in which order, and
// which config a first start takes. Needs a temporary folder.
#include "gamecfg/GameHomes.hpp"
#include "model/Model.hpp"
#include "tests/support/TempDir.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These texts are compared letter for letter with the kind of each home found, so a rewording on
// either side fails the layout cases.
const char* const kPackage = "Packaged game (Debian, Ubuntu, Fedora) or OpenArena 0.8.8";
const char* const kXdg = "OpenArena's own engine (XDG data folder)";
const char* const kWs = "Flatpak (ws.openarena.OpenArena)";
const char* const kQ3e = "Flatpak (io.github.ec_.Quake3e.OpenArena)";
const char* const kIoq3 = "Flatpak (org.ioquake3.ioquake3)";
const char* const kQ3a = "ioquake3 or Quake3e (~/.q3a)";

// One layout of a HOME. Its paths are relative because each case gets a fresh temporary folder,
// which the test puts in front of them.
struct TLayoutCase {
    const char* what;
    // Folders holding baseoa/q3config.cfg, relative to HOME, oldest write first.
    std::vector<std::string> homes;
    // Extra names for folders in homes; a linked folder must still be found once only.
    std::vector<std::pair<std::string, std::string>> links; // link -> target, relative to HOME
    std::string xdgDataHome;                                // relative to HOME; empty: unset
    // Compared as a sequence, so the order counts as well as the content, and it need not be the
    // order of writing.
    std::vector<std::pair<std::string, std::string>> found; // kind, folder
    std::string chosen; // the folder a first start takes; empty: none found
};

// Gives the q3config.cfg of each home a modification time in the order given.
void WriteConfigs(const TTempDir& home, const std::vector<std::string>& folders) {
    // Set times rather than the clock's: files written in quick succession could share a stamp,
    // and then none would be the newest. Three folders get 1000000, 1000010 and 1000020.
    long long second = 1000000;
    for (const std::string& folder : folders) {
        const std::string path = home.Write(folder + "/baseoa/q3config.cfg", "seta name \"x\"\n");
        // utimensat takes the access time first and the modification time second; both get the
        // same value.
        const timespec times[2] = {{second, 0}, {second, 0}};
        // ASSERT_EQ compiles here only because the function returns void, and a failure leaves
        // this helper, not the test that called it.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        second += 10;
    }
}

// Each case builds its HOME, lists the homes in it, then checks the choice twice: with no path
// stored and with a stored path that has gone.
TEST(GameHomes, EachLayoutIsFoundAndTheNewestIsChosen) {
    const std::string ws = ".var/app/ws.openarena.OpenArena/.openarena";
    const std::string q3eXdg = ".var/app/io.github.ec_.Quake3e.OpenArena/data/homepath";
    const std::string q3eHome = ".var/app/io.github.ec_.Quake3e.OpenArena/.openarena";
    const std::string ioq3 = ".var/app/org.ioquake3.ioquake3/data/openarena";
    const TLayoutCase cases[] = {
        {"Debian, Ubuntu, Fedora",
         {".openarena"},
         {},
         "",
         {{kPackage, ".openarena"}},
         ".openarena"},
        {"OpenArena's XDG folder with the link it makes",
         {".local/share/OpenArena"},
         {{".openarena", ".local/share/OpenArena"}},
         "",
         {{kXdg, ".local/share/OpenArena"}},
         ".local/share/OpenArena"},
        {"its link the other way, when its move failed",
         {".openarena"},
         {{".local/share/OpenArena", ".openarena"}},
         "",
         {{kPackage, ".openarena"}},
         ".openarena"},
        {"XDG_DATA_HOME set",
         {"xdg/OpenArena"},
         {},
         "xdg",
         {{kXdg, "xdg/OpenArena"}},
         "xdg/OpenArena"},
        {"Flatpak ws.openarena.OpenArena", {ws}, {}, "", {{kWs, ws}}, ws},
        {"Flatpak Quake3e, XDG data folder", {q3eXdg}, {}, "", {{kQ3e, q3eXdg}}, q3eXdg},
        {"Flatpak Quake3e, its .openarena", {q3eHome}, {}, "", {{kQ3e, q3eHome}}, q3eHome},
        {"Flatpak ioquake3", {ioq3}, {}, "", {{kIoq3, ioq3}}, ioq3},
        {"ioquake3 or Quake3e without a home of its own",
         {".q3a"},
         {},
         "",
         {{kQ3a, ".q3a"}},
         ".q3a"},
        {"three homes: the last written wins, the order stays",
         {".openarena", ws, ".local/share/OpenArena"},
         {},
         "",
         {{kPackage, ".openarena"}, {kXdg, ".local/share/OpenArena"}, {kWs, ws}},
         ".local/share/OpenArena"},
        {"nothing", {}, {}, "", {}, ""},
    };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir home;
        WriteConfigs(home, c.homes);
        for (const auto& [link, target] : c.links) {
            // The parent may not exist yet: with .openarena as the only home, nothing has made
            // .local/share. The target is absolute, so the link resolves from whichever folder
            // holds it.
            fs::create_directories(fs::path(home / link).parent_path());
            fs::create_directory_symlink(home / target, home / link);
        }
        const TGamePlaces places{home.Path(), c.xdgDataHome.empty() ? "" : home / c.xdgDataHome};
        const std::vector<TGameHome> homes = FindGameHomes(places);
        std::vector<std::pair<std::string, std::string>> found;
        for (const TGameHome& h : homes)
            found.push_back({h.kind, h.folder});
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [kind, folder] : c.found)
            expected.push_back({kind, home / folder});
        // With .openarena linked to .local/share/OpenArena, one entry is expected, under the kind
        // of the real folder; with the link turned round, the kind turns with it.
        EXPECT_EQ(found, expected);

        std::string path; // a first start: no path stored
        // The check replaces path in place, so the lines below read its choice from there.
        const TConfigCheck check = CheckConfigFileAmong(path, homes);
        if (c.chosen.empty()) {
            EXPECT_EQ(check, TConfigCheck::NoneFound);
            // With no home to take, path still becomes the default one, which comes from the
            // process's HOME and not from the temporary folder. The checks after this need a home,
            // hence the continue.
            EXPECT_EQ(path, DefaultConfigPath());
            continue;
        }
        EXPECT_EQ(check, TConfigCheck::DefaultTaken);
        // With three homes the one stamped 1000020 is taken, though it stands second in the list.
        EXPECT_EQ(path, home / c.chosen + "/baseoa/q3config.cfg");
        ASSERT_NE(HomeHolding(homes, path), nullptr);
        EXPECT_EQ(HomeHolding(homes, path)->folder, home / c.chosen);

        // A stored path that has gone leads to the same file but a different result, which lets a
        // caller tell this from a first start.
        std::string gone = home / "gone/baseoa/q3config.cfg";
        EXPECT_EQ(CheckConfigFileAmong(gone, homes), TConfigCheck::DefaultChosen);
        EXPECT_EQ(gone, path);
    }
}

// The first folder has a q3config.cfg, but only in a mod; the second has baseoa, but without that
// file. Neither half is enough.
TEST(GameHomes, AFolderWithoutTheBaseGamesConfigIsNotAHome) {
    TTempDir home;
    home.Write(".openarena/mymod/q3config.cfg", "");
    home.Write(".var/app/ws.openarena.OpenArena/.openarena/baseoa/autoexec.cfg", "");
    EXPECT_TRUE(FindGameHomes({home.Path(), ""}).empty());
}

// The one-home start as it always was: the default path, spelt as it always was.
TEST(GameHomes, OnlyTheClassicHomeGivesTheDefaultPath) {
    TTempDir home;
    home.Write(".openarena/baseoa/q3config.cfg", "");
    // The slash at the end of HOME must not show up as a double slash in the config path.
    const std::vector<TGameHome> homes = FindGameHomes({home.Path() + "/", ""});
    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].ConfigPath(), home / ".openarena/baseoa/q3config.cfg");
    std::string kept = home / ".openarena/baseoa/q3config.cfg";
    EXPECT_EQ(CheckConfigFileAmong(kept, homes), TConfigCheck::Found);
}

// The Flatpak home is stamped 10 seconds later and so is chosen; classicmod lies in the other home
// and must stay out of the list.
TEST(GameHomes, TheModelScansTheModsOfTheHomeItChose) {
    TTempDir home;
    const std::string ws = ".var/app/ws.openarena.OpenArena/.openarena";
    WriteConfigs(home, {".openarena", ws});
    home.Write(".openarena/classicmod/q3config.cfg", "");
    home.Write(ws + "/flatpakmod/q3config.cfg", "");
    TModel model;
    // The homes go in before the check, which picks among them.
    model.SetGameHomes(FindGameHomes({home.Path(), ""}));
    EXPECT_EQ(model.CheckConfigFile(), TConfigCheck::DefaultTaken);
    EXPECT_EQ(model.OAConfigFile(), home / ws + "/baseoa/q3config.cfg");
    EXPECT_EQ(model.ModList(), (TStringList{"baseoa", "flatpakmod"}));
}

} // namespace
