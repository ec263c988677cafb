// Finding a running game client through /proc: the rule on names and arguments, a fake /proc
// tree for users and process states, and stand-in processes under the real /proc. Needs a
// temporary folder and /bin/sleep; the other-user case needs root and setpriv.
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/GameHomes.hpp"
#include "gamecfg/NameLine.hpp"
#include "gamecfg/RunningGame.hpp"
#include "platform/FileOps.hpp"
#include "platform/PathRules.hpp"
#include "tests/support/StandIn.hpp"
#include "tests/support/TempDir.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct TClientCase {
    std::string exe;
    // The arguments after the program's own name, unlike TFakeProcess::argv, which starts with
    // that name.
    std::vector<std::string> args;
    bool client;
};

TEST(RunningGame, GameClientsByNameAndArguments) {
    const std::vector<std::string> debian = {"+set", "com_basegame", "baseoa",
                                             "+set", "fs_basepath",  "/usr/lib/openarena",
                                             "+set", "com_homepath", ".openarena"};
    // An engine that also plays other games counts only if its arguments point to OpenArena:
    // com_basegame set to baseoa, or com_homepath to .openarena, with letter case ignored. A
    // program named openarena needs no arguments. A dedicated server stays out even with Debian's
    // full arguments, and "openarena" as a mere argument of another program proves nothing.
    const TClientCase cases[] = {
        {"openarena", {}, true},
        {"openarena.x86_64", {"+set", "fs_game", "mymod"}, true},
        {"openarena.i386 (deleted)", {}, true},
        {"OpenArena", {}, true},
        {"ioquake3", debian, true},
        {"ioquake3.x86_64", {"+set", "com_homepath", ".openarena"}, true},
        {"ioquake3", {"+set com_basegame baseoa"}, true}, // one argument, several words
        {"ioquake3", {"+set", "COM_BASEGAME", "BaseOA"}, true},
        {"ioquake3", {}, false}, // Quake III itself
        {"ioquake3", {"+set", "com_basegame", "baseq3"}, false},
        {"ioquake3", {"+set", "com_basegame"}, false},
        {"ioq3ded", debian, false},
        {"oa_ded.x86_64", {}, false},
        {"sh", {"/usr/games/openarena"}, false},
        {"marlix", {"openarena"}, false},
    };
    for (const TClientCase& c : cases)
        EXPECT_EQ(IsGameClient(c.exe, c.args), c.client) << c.exe;
}

// One process as /proc shows it.
struct TFakeProcess {
    int pid;
    std::string exe; // target of the exe link; empty: a link that cannot be read
    // The kernel keeps at most 15 bytes of a command name, so openarena.x86_64 shows up as
    // "openarena.x86_6".
    std::string comm;
    std::vector<std::string> argv;
    // Written as the first number of the Uid line, the real user id.
    uid_t uid;
    // The state letter of the stat file; 'Z' is a zombie, which has exited but still has its
    // folder.
    char state;
    // Process ids are used again, so only the id and the start time together identify one process.
    unsigned long long startTime;
    std::vector<std::string> environ = {}; // KEY=value entries
    std::string root = {};                 // target of the root link; empty: none
};

// Writes one process folder under the fake root, with the files and links the scan may read. A
// field left empty in p gives an empty file or no link, which is how the tests produce unreadable
// entries.
void AddProcess(const TTempDir& proc, const TFakeProcess& p) {
    const std::string dir = std::to_string(p.pid) + "/";
    std::string cmdline;
    // Each argument ends in a NUL byte, as in the real cmdline, so {"+set name x"} and {"+set",
    // "name", "x"} stay different.
    for (const std::string& a : p.argv)
        cmdline += a + '\0';
    proc.Write(dir + "cmdline", cmdline);
    proc.Write(dir + "comm", p.comm + "\n");
    // The effective, saved and file system ids are 0 here, so a scan that compared one of those
    // with the user would miss the process.
    proc.Write(dir + "status", "Name:\t" + p.comm + "\nUid:\t" + std::to_string(p.uid) +
                                   "\t0\t0\t0\nGid:\t0\t0\t0\t0\n");
    // The command name in parentheses may hold blanks and ")".
    std::string stat = std::to_string(p.pid) + " (" + p.comm + ") " + p.state;
    // The state is field 3 and the start time must be field 22, so 18 fillers stand for fields 4
    // to 21.
    for (int field = 4; field < 22; ++field)
        stat += " 1";
    proc.Write(dir + "stat", stat + " " + std::to_string(p.startTime) + " 0 0\n");
    if (!p.exe.empty()) {
        // The target need not exist: a symbolic link only stores its text, and that text is what
        // names the program.
        EXPECT_EQ(::symlink(p.exe.c_str(), (proc / dir + "exe").c_str()), 0);
    }
    std::string environ;
    for (const std::string& e : p.environ)
        environ += e + '\0';
    proc.Write(dir + "environ", environ);
    if (!p.root.empty()) {
        EXPECT_EQ(::symlink(p.root.c_str(), (proc / dir + "root").c_str()), 0);
    }
}

TEST(RunningGame, ScanKeepsGameClientsOfTheUserThatRun) {
    TTempDir proc;
    const uid_t me = 1000;
    const std::vector<TFakeProcess> processes = {
        {11, "/opt/oa/openarena.x86_64", "openarena.x86_6", {"./openarena.x86_64"}, me, 'S', 50},
        {12,
         "/usr/lib/ioquake3/ioquake3",
         "ioquake3",
         {"/usr/lib/ioquake3/ioquake3", "+set", "com_basegame", "baseoa"},
         me,
         'R',
         60},
        {13,
         "/usr/lib/ioquake3/ioq3ded",
         "ioq3ded",
         {"/usr/lib/ioquake3/ioq3ded", "+set", "com_basegame", "baseoa"},
         me,
         'S',
         70},
        {14, "/opt/oa/openarena", "openarena", {"openarena"}, 1001, 'S', 80}, // another user
        {15, "/opt/oa/openarena", "openarena", {"openarena"}, me, 'Z', 90},   // exited
        {16, "", "openarena", {"openarena"}, me, 'S', 100}, // link unreadable: its command name
        {17, "/bin/bash", "x) Z (y", {"bash"}, me, 'S', 110},
        {18,
         "/usr/lib/ioquake3/ioquake3",
         "ioquake3",
         {"/usr/lib/ioquake3/ioquake3"},
         me,
         'S',
         120},
    };
    for (const TFakeProcess& p : processes)
        AddProcess(proc, p);
    // As in the real /proc, entries that are not processes lie beside the numbered folders. self
    // even carries the right user id, yet it must not turn up as a game.
    proc.Write("self/status", "Uid:\t1000\n");
    proc.Write("uptime", "1.0 1.0\n");

    // The members are the root to scan, the user whose games count, and a filter on process ids; a
    // null filter leaves no process out.
    const TProcScope scope{proc.Path(), me, nullptr};
    std::vector<int> found;
    for (const TGameProcess& g : FindRunningGames(scope))
        found.push_back(g.pid);
    // Sorted because the test makes no demand on the order in which the scan reports processes.
    std::sort(found.begin(), found.end());
    // 13 is a server, 14 belongs to another user, 15 has exited, 17 is a shell and 18 is the
    // engine without OpenArena's arguments. 16 has no exe link and is recognised by its command
    // name.
    EXPECT_EQ(found, (std::vector<int>{11, 12, 16}));

    // The pair is a process id and its start time, here the ones written for process 11.
    EXPECT_TRUE(IsRunning(scope, {11, 50}));
    EXPECT_FALSE(IsRunning(scope, {11, 49})) << "the id now belongs to a later process";
    EXPECT_FALSE(IsRunning(scope, {15, 90})) << "a zombie has quit";
    EXPECT_FALSE(IsRunning(scope, {99, 1})) << "gone";
    EXPECT_EQ(FindRunningGames({proc.Path(), me, [](int pid) { return pid != 11; }}).size(), 2u)
        << "the scope leaves process 11 out";
}

// A name on the game's command line wins over every config file while it runs and at each start
// from that launcher: the scan keeps it, all its words, as the engine's set takes them.
TEST(RunningGame, TheScanKeepsTheNameACommandLineSets) {
    TTempDir proc;
    const uid_t me = 1000;
    // The value of name runs up to the next "+", so "Launcher" and "Two" are joined by a blank,
    // and fs_game is a command of its own.
    AddProcess(proc, {21, "/usr/lib/ioquake3/ioquake3", "ioquake3",
                      {"/usr/lib/ioquake3/ioquake3", "+set", "com_basegame", "baseoa", "+set",
                       "name", "Launcher", "Two", "+set", "fs_game", "amod"},
                      me, 'S', 50});
    AddProcess(proc, {22, "/opt/oa/openarena", "openarena", {"openarena"}, me, 'S', 60});
    std::map<int, TGameProcess> found;
    for (const TGameProcess& g : FindRunningGames({proc.Path(), me, nullptr}))
        found[g.pid] = g;
    // Must come before the lookups below: operator[] on a missing id would add an empty entry, and
    // setsName would be read from that.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[21].setsName);
    EXPECT_EQ(found[21].name, "Launcher Two");
    EXPECT_FALSE(found[22].setsName);
}

// Which of these stand-ins the scan sees under the real /proc.
std::vector<int> Found(const std::vector<const TStandIn*>& standIns) {
    // Without the filter, a real game that the user has open while the tests run would be reported
    // as well.
    const TProcScope scope{"/proc", ::getuid(), [&](int pid) {
                               for (const TStandIn* s : standIns)
                                   if (s->pid() == pid)
                                       return true;
                               return false;
                           }};
    std::vector<int> pids;
    for (const TGameProcess& g : FindRunningGames(scope))
        pids.push_back(g.pid);
    return pids;
}

TEST(RunningGame, StandInsUnderTheRealProc) {
    TTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0); // so that another user may run its files
    TStandIn game(dir.Path(), "openarena");
    TStandIn server(dir.Path(), "ioq3ded");
    ASSERT_NE(game.pid(), 0);
    ASSERT_NE(server.pid(), 0);
    // The braces make a list with one element, the game's id; the server runs too but is no
    // client.
    EXPECT_EQ(Found({&game, &server}), std::vector<int>{game.pid()});

    // Only root can start a process as another user, so elsewhere this part is skipped and the
    // rest of the test still runs.
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0) {
        const std::string own = dir / "other"; // the first copy is busy running
        ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
        // setpriv changes the user and then executes the program in its own place, so the process
        // id stays the same. The scope in Found asks for getuid(), not 65534.
        TStandIn other(own, "openarena",
                       {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        ASSERT_NE(other.pid(), 0);
        EXPECT_TRUE(Found({&other}).empty()) << "another user's game";
    }

    // Running, then a zombie, then gone.
    const TProcScope scope{"/proc", ::getuid(), [&](int pid) { return pid == game.pid(); }};
    const std::vector<TGameProcess> running = FindRunningGames(scope);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_TRUE(IsRunning(scope, running[0]));
    game.Stop(false);
    // A process does not end at the instant it is told to stop; without the wait, the next check
    // could still find it running.
    game.WaitUntilExited();
    // The zombie keeps its folder in /proc with the same id and start time, so only its state
    // shows that it has quit.
    EXPECT_FALSE(IsRunning(scope, running[0]));
    // Once the parent has collected the exit status, the folder in /proc is gone, and IsRunning
    // must answer false for that too.
    game.Stop();
    EXPECT_FALSE(IsRunning(scope, running[0]));
}

} // namespace

namespace {

struct THomeCase {
    const char* what;
    std::string exe;
    std::vector<std::string> args;
    // The value of HOME in the game's environment; empty when it is not set.
    std::string home;
    // The expected result; empty means that the home cannot be told, which GameUsesConfig then
    // treats as a possible match.
    std::string folder;
};

TEST(RunningGame, HomeFolderFromEnvironmentAndArguments) {
    const std::vector<std::string> debian = {"+set", "com_basegame", "baseoa",
                                             "+set", "com_homepath", ".openarena"};
    // com_homepath is a name below HOME, while fs_homepath is the whole path and wins over it.
    // With neither set, the program decides: .openarena for OpenArena's own, .q3a for the plain
    // engine. A "/" at the end of HOME must not be doubled.
    const THomeCase cases[] = {
        {"Debian's wrapper", "ioquake3", debian, "/home/p", "/home/p/.openarena"},
        {"OpenArena's own program", "openarena.x86_64", {}, "/home/p/", "/home/p/.openarena"},
        {"plain engine", "ioquake3", {"+set", "com_basegame", "baseoa"}, "/home/p", "/home/p/.q3a"},
        {"fs_homepath wins", "openarena", {"+set", "fs_homepath", "/srv/oa"}, "/home/p", "/srv/oa"},
        {"the last one counts", "openarena", {"+set fs_homepath /a", "+set fs_homepath /b"},
         "/home/p", "/b"},
        {"relative to the game's folder", "openarena", {"+set", "FS_HOMEPATH", "oa"}, "/home/p",
         "/run/dir/oa"},
        {"no HOME", "openarena", {}, "", ""},
    };
    // The last argument, /run/dir, is the game's working folder; a relative fs_homepath such as
    // "oa" is resolved against it.
    for (const THomeCase& c : cases)
        EXPECT_EQ(GameHomeFolder(c.exe, c.args, c.home, "/run/dir"), c.folder) << c.what;
}

TEST(RunningGame, AGameUsesTheConfigsInsideItsHomeFolder) {
    TTempDir dir;
    const std::string mine = dir.Write("me/.openarena/baseoa/q3config.cfg", "");
    const std::string other = dir.Write("other/.openarena/baseoa/q3config.cfg", "");
    ASSERT_EQ(::symlink((dir / "me/.openarena").c_str(), (dir / "link").c_str()), 0);
    EXPECT_TRUE(GameUsesConfig(dir / "me/.openarena", mine));
    EXPECT_TRUE(GameUsesConfig(dir / "link", mine)) << "links followed on both sides";
    EXPECT_TRUE(GameUsesConfig(dir / "me/.openarena", dir / "link/mymod/q3config.cfg"))
        << "a mod folder not made yet";
    EXPECT_FALSE(GameUsesConfig(dir / "me/.openarena", other));
    EXPECT_FALSE(GameUsesConfig(dir / "me/.open", mine)) << "a name that merely starts alike";
    EXPECT_TRUE(GameUsesConfig("", other)) << "a game whose home is unknown counts";
}

// A stand-in runs with its folder as HOME, so it keeps its files in <folder>/.openarena.
TEST(RunningGame, OnlyAGameWhoseHomeHoldsTheConfigCounts) {
    TTempDir dir;
    TStandIn game(dir.Path(), "openarena");
    ASSERT_NE(game.pid(), 0);
    const TProcScope scope{"/proc", ::getuid(), [&](int pid) { return pid == game.pid(); }};
    // This path holds a .openarena folder too, but below x, so comparing folder names alone would
    // wrongly match it.
    EXPECT_EQ(FindRunningGames(scope, {dir / "x/.openarena/baseoa/q3config.cfg"}).size(), 0u);
    // One config inside the game's home is enough, whatever else the list holds, and neither file
    // has to exist.
    EXPECT_EQ(
        FindRunningGames(scope, {dir / "x/q3config.cfg", dir / ".openarena/mymod/q3config.cfg"})
            .size(),
        1u);
}

} // namespace

namespace {

TEST(RunningGame, EnginesThePackagesStart) {
    // The same rule for other engines: Quake3e names its base game with fs_basegame instead of
    // com_basegame. The servers q3ded and quake3e.ded.x64 are told by their program names, since
    // their arguments equal those of a client.
    const TClientCase cases[] = {
        {"quake3", {"+set", "com_basegame", "baseoa", "+set", "com_homepath", ".openarena"}, true},
        {"quake3-smp", {"+set", "com_basegame", "baseoa"}, true},
        {"quake3", {}, false}, // Fedora's engine playing Quake III
        {"q3ded", {"+set", "com_basegame", "baseoa"}, false},
        {"quake3e.x64", {"+set fs_basegame baseoa +set protocol 71"}, true},
        {"quake3e.aarch64", {"+set", "fs_basegame", "baseoa"}, true},
        {"quake3e.x64", {}, false},
        {"quake3e.ded.x64", {"+set", "fs_basegame", "baseoa"}, false},
        {"ioquake3", {"+set", "com_basegame", "baseoa", "quake"}, false}, // the value is "baseoa quake"
    };
    for (const TClientCase& c : cases)
        EXPECT_EQ(IsGameClient(c.exe, c.args), c.client) << c.exe;
}

// One way of installing the game: where its home lies, and the game process its launcher starts.
struct TInstallCase {
    const char* what;
    std::string home;      // relative to HOME; the folder that holds baseoa
    bool found;            // one of the homes looked for at start-up
    std::string exe;       // the program file, as the game's process names it
    std::vector<std::string> args; // "<H>" stands for HOME
    std::string flatpakId; // the sandbox's app id; empty: no sandbox
    std::string inside;    // the home as the sandboxed game sees it ("<H>/..."); empty: home
    bool rootShowsHome;    // the sandbox's root holds that folder (a bind mount, here a link)
    // Entries added to HOME, which the test sets for every row; "<H>" is replaced here too.
    std::vector<std::string> environ = {};
    // The folder beside baseoa whose config the game uses; it differs from baseoa when the
    // arguments set fs_game.
    std::string mod = "baseoa";
};

// Replaces each "<H>" in its own copy of text. The home must not contain "<H>" itself, or the
// search would find it again without end.
std::string WithHome(std::string text, const std::string& home) {
    for (std::size_t at; (at = text.find("<H>")) != std::string::npos;)
        text.replace(at, 3, home);
    return text;
}

// Each row: the home is found and taken at a first start, the game's process is matched to its
// config and to nothing else, and a save into that config lands in the file the game reads.
TEST(RunningGame, EachInstallsGameIsMatchedToItsHome) {
    const std::vector<std::string> debian = {"+set", "com_basegame", "baseoa", "+set",
                                             "fs_basepath", "/usr/lib/openarena", "+set",
                                             "com_homepath", ".openarena"};
    const std::vector<std::string> fedora = {"+set", "com_basegame", "baseoa", "+set",
                                             "com_homepath", ".openarena", "+set",
                                             "fs_basepath", "/usr/share/openarena"};
    const std::string q3e = ".var/app/io.github.ec_.Quake3e.OpenArena";
    // A sandboxed game may name its home differently from the host: it sees <H>/.openarena while
    // the files lie in <H>/.var/app/ws.openarena.OpenArena/.openarena. The rows cover both ways to
    // bridge that, through the sandbox's root if it shows the folder and otherwise by the app id.
    const TInstallCase cases[] = {
        {"Debian", ".openarena", true, "/usr/lib/ioquake3/ioquake3", debian, "", "", false},
        {"Fedora", ".openarena", true, "/usr/bin/quake3", fedora, "", "", false},
        {"OpenArena's engine, XDG", ".local/share/OpenArena", true,
         "/opt/openarena/openarena.x86_64", {}, "", "", false},
        {"fs_homepath with blanks, one argument", "My Games/oa", false,
         "/usr/lib/ioquake3/ioquake3", {"+set", "fs_homepath", "<H>/My Games/oa", "+set",
         "com_basegame", "baseoa"}, "", "", false},
        {"fs_homepath with blanks, two arguments", "My Games/oa", false,
         "/usr/lib/ioquake3/ioquake3", {"+set", "com_basegame", "baseoa", "+set",
         "fs_homepath", "<H>/My", "Games/oa"}, "", "", false},
        {"Flatpak ws.openarena.OpenArena, its root shows the home",
         ".var/app/ws.openarena.OpenArena/.openarena", true, "/app/bin/openarena", {},
         "ws.openarena.OpenArena", "<H>/.openarena", true},
        {"Flatpak ws.openarena.OpenArena given the whole home (flatpak override)", ".openarena",
         true, "/app/bin/openarena", {}, "ws.openarena.OpenArena", "<H>/.openarena", true},
        {"Flatpak ws.openarena.OpenArena, by its app id",
         ".var/app/ws.openarena.OpenArena/.openarena", true, "/app/bin/openarena", {},
         "ws.openarena.OpenArena", "<H>/.openarena", false},
        {"Flatpak Quake3e, its wrapper's one argument", q3e + "/data/homepath", true,
         "/app/share/openarena/quake3e.x64",
         {"+set fs_basegame baseoa +set protocol 71 +set fs_homepath <H>/" + q3e +
          "/data/homepath"},
         "io.github.ec_.Quake3e.OpenArena", "<H>/" + q3e + "/data/homepath", false,
         {"XDG_DATA_HOME=<H>/" + q3e + "/data"}},
        {"Flatpak Quake3e, the player's own CVARS and a mod", q3e + "/.openarena", true,
         "/app/share/openarena/quake3e.x64", {"+set", "fs_game", "oax"},
         "io.github.ec_.Quake3e.OpenArena", "<H>/.openarena", true, {}, "oax"},
        {"Flatpak ioquake3", ".var/app/org.ioquake3.ioquake3/data/openarena", true,
         "/app/bin/ioquake3", debian, "org.ioquake3.ioquake3",
         "<H>/.var/app/org.ioquake3.ioquake3/data/openarena", false,
         {"XDG_DATA_HOME=<H>/.var/app/org.ioquake3.ioquake3/data"}},
        {"Quake3e without a home of its own", ".q3a", true, "/opt/q3e/quake3e.x64",
         {"+set", "fs_basegame", "baseoa"}, "", "", false},
    };
    for (const TInstallCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Three separate trees: the player's HOME, the fake /proc and the root of the sandbox.
        TTempDir home, proc, sandbox;
        const std::string H = home.Path();
        const std::string config = home.Write(c.home + "/" + c.mod + "/q3config.cfg",
                                              "seta name \"Before\"\n");
        // A row with a mod needs a baseoa folder as well, since that is what makes the folder a
        // home. For the other rows this writes the same file again with the same text.
        home.Write(c.home + "/baseoa/q3config.cfg", "seta name \"Before\"\n");
        const std::string elsewhere = home.Write("elsewhere/baseoa/q3config.cfg", "");

        const std::vector<TGameHome> homes = FindGameHomes({H, ""});
        std::string first;
        // The path goes in empty, as at a first start, and comes back as the config that was
        // chosen.
        CheckConfigFileAmong(first, homes);
        // Rows with found false have a home that only fs_homepath names, so the search must not
        // arrive at it.
        EXPECT_EQ(first == home / c.home + "/baseoa/q3config.cfg", c.found);

        // The game's view of its files: through the sandbox's root, or the folder itself.
        std::string view = home / c.home;
        std::vector<std::string> environ = {"HOME=" + H};
        for (const std::string& e : c.environ)
            environ.push_back(WithHome(e, H));
        if (!c.flatpakId.empty()) {
            // Flatpak puts this file at the root of each sandbox; the scan reaches it through the
            // process's root link and takes the app id from it.
            sandbox.Write(".flatpak-info", "[Application]\nname=" + c.flatpakId +
                                               "\nruntime=runtime/org.freedesktop.Platform\n");
            const std::string inside = WithHome(c.inside, H);
            if (c.rootShowsHome) {
                // Only the parent is created, because the link made next has to take the last name
                // itself.
                std::filesystem::create_directories(
                    std::filesystem::path(sandbox.Path() + inside).parent_path());
                // inside is an absolute path, so it is appended as text: with a sandbox at /tmp/s
                // and HOME at /tmp/h, the link is /tmp/s/tmp/h/.openarena. Joining them as
                // std::filesystem paths would drop the sandbox part.
                std::filesystem::create_directory_symlink(home / c.home, sandbox.Path() + inside);
                view = sandbox.Path() + inside;
            }
        }
        std::vector<std::string> argv = {c.exe};
        for (const std::string& a : c.args)
            argv.push_back(WithHome(a, H));
        // The command name is cut to 15 characters as the kernel does. Without a sandbox the root
        // is empty, and no root link is made.
        AddProcess(proc, {40, c.exe, FileNamePart(c.exe).substr(0, 15), argv, 1000, 'S', 9,
                          environ, c.flatpakId.empty() ? "" : sandbox.Path()});

        const TProcScope scope{proc.Path(), 1000, nullptr};
        const std::vector<TGameRun> runs = DescribeRunningGames(scope);
        ASSERT_EQ(runs.size(), 1u) << "the game's process is not recognised";
        EXPECT_EQ(runs[0].flatpakId, c.flatpakId);
        // A game started without fs_game reports no mod, which means baseoa.
        EXPECT_EQ(runs[0].mod.empty() ? "baseoa" : runs[0].mod, c.mod);
        EXPECT_EQ(FindRunningGames(scope, {config}).size(), 1u) << "not matched to its home";
        EXPECT_TRUE(FindRunningGames(scope, {elsewhere}).empty()) << "matched to another folder";

        // The name is saved by the host's path and read back below by the game's view. "Before"
        // coming back would mean that the two are different files.
        ASSERT_TRUE(SaveNameToConfig(config, "^1Landed").Ok());
        std::string loaded;
        EXPECT_EQ(ReadConfigName(view + "/" + c.mod + "/q3config.cfg", loaded), TNameRead::Name);
        EXPECT_EQ(loaded, "^1Landed") << "the save missed the file the game reads";
    }
}

} // namespace
