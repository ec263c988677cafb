// Where the settings file lives and what LoadSettings and SaveSettings read and write. Needs a
// temporary folder; changes the working folder and HOME for the length of each test.
#include "common/uCommon.hpp"
#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "platform/IniFile.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/Reports.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat follows links, so a link counts as present only when its target exists, and a folder counts
// as well as a file. Any failure of stat, a missing parent folder included, reads as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Gives a test its own model, settings object and temporary working folder. The working folder and
// HOME belong to the whole process, so SetUp notes both before a test changes them and TearDown
// puts them back for whatever test runs next in the same program.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.Path().empty());
        // With a null buffer and size 0, glibc's getcwd allocates the string itself. It is copied
        // into oldCwd before it is freed.
        char* cwd = ::getcwd(nullptr, 0);
        oldCwd = cwd;
        std::free(cwd);
        // getenv returns null for an unset HOME. oldHome then stays empty, which lets TearDown
        // tell an unset HOME from one set to an empty string and restore either as it was.
        if (const char* h = std::getenv("HOME"))
            oldHome = h;
        ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
        // Forgets a read failure an earlier test left, which would keep SaveSettings from writing.
        model.SetIniPath(tmp / "no-such.ini");
        LoadSettings();
        // The file does not exist yet at this point. A test that needs one writes it to this path,
        // or points the model elsewhere.
        model.SetIniPath(tmp / "marlix.ini");
    }
    void TearDown() override {
        if (oldHome)
            ::setenv("HOME", oldHome->c_str(), 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(::chdir(oldCwd.c_str()), 0);
    }

    // Start-up's and shut-down's steps, each telling what happened in its boxes.
    void InitPaths() { settings.InitPaths(); }
    // Load puts the config path and the favourites into the model but hands the name back in its
    // result, so the name lands in saved and not in model.PlayerName(). A test that saves after
    // loading has to set the player name itself.
    void LoadSettings() {
        const TSettingsLoad loaded = settings.Load();
        saved = loaded.saved;
        ReportSettingsLoad(model.IniPath(), loaded.error);
    }
    void SaveSettings() { ReportSettingsSave(settings.Save()); }
    // The two sizes reach nothing but the message. What Save later does with the stored name
    // follows from the call on settings, whatever numbers are passed here.
    void KeepSavedNameOutOfTheBox(std::size_t shownBytes, std::size_t capacity) {
        settings.KeepSavedNameOutOfTheBox();
        ReportSavedNameKept(model.IniPath(), shownBytes, capacity);
    }
    // Clears first, because the list must end up as exactly these names, with nothing left over
    // from an earlier case in the same test.
    void SetFavorites(const TStringList& names) {
        model.ClearFavorites();
        model.AddFavorites(names);
    }

    // Declared before settings, which is built from a reference to it: members are constructed in
    // the order of declaration and destroyed in reverse, so the model outlives its user.
    TModel model;
    TSettings settings{model};
    TStoredName saved; // the name the last LoadSettings read
    TTempDir tmp;
    std::string oldCwd;
    std::optional<std::string> oldHome;
};

// What stands under the marker's name when InitPaths runs. InOtherFolder puts a plain file one
// level above the working folder, which must not count.
enum class Marker { None, File, Folder, LinkToFile, DanglingLink, InOtherFolder };

// One starting situation and the paths InitPaths must choose for it. The path fields are patterns
// that Expand fills in, since the temporary folder's name is not known until the case runs.
struct PathCase {
    const char* what;
    Marker marker;
    const char* home; // "@" stands for the temporary folder; nullptr unsets HOME
    bool local;
    const char* iniPath;
    const char* configDir;
    const char* createdDir; // a folder that must exist afterwards, or nullptr
};

// Replaces the first "@" and no later one. With tmp "/tmp/x", "@/home" becomes "/tmp/x/home",
// while "marlix.ini" has no "@" and stays relative, as a local run expects.
std::string Expand(const char* s, const std::string& tmp) {
    std::string out = s;
    if (const auto at = out.find('@'); at != std::string::npos)
        out.replace(at, 1, tmp);
    return out;
}

// A marker in the working folder makes the run local, with a relative settings path and an empty
// config folder. Otherwise both paths lie under HOME. A link counts by what it leads to, so a
// dangling one is treated like no marker.
TEST_F(SettingsTest, InitPathsChoosesTheSettingsFile) {
    const PathCase cases[] = {
        {"no marker", Marker::None, "@/home", false, "@/home/.marlix/marlix.ini", "@/home/.marlix/",
         "@/home/.marlix"},
        {"HOME with trailing slash", Marker::None, "@/home/", false, "@/home/.marlix/marlix.ini",
         "@/home/.marlix/", "@/home/.marlix"},
        {"HOME whose parent is missing: one level only", Marker::None, "@/gone/home", false,
         "@/gone/home/.marlix/marlix.ini", "@/gone/home/.marlix/", nullptr},
        {"marker file", Marker::File, "@/home", true, "marlix.ini", "", nullptr},
        {"marker folder", Marker::Folder, "@/home", true, "marlix.ini", "", nullptr},
        {"marker link to a file", Marker::LinkToFile, "@/home", true, "marlix.ini", "", nullptr},
        {"dangling marker link", Marker::DanglingLink, "@/home", false, "@/home/.marlix/marlix.ini",
         "@/home/.marlix/", "@/home/.marlix"},
        {"marker in another folder than the working one", Marker::InOtherFolder, "@/home", false,
         "@/home/.marlix/marlix.ini", "@/home/.marlix/", "@/home/.marlix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a marker or a .marlix folder made by one case cannot
        // decide the next.
        TTempDir run;
        ASSERT_EQ(::mkdir((run / "home").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((run / "cwd").c_str(), 0755), 0);
        ASSERT_EQ(::chdir((run / "cwd").c_str()), 0);
        const std::string marker = run / "cwd/writeconfighere";
        switch (c.marker) {
        case Marker::None:
            break;
        case Marker::File:
            run.Write("cwd/writeconfighere", "");
            break;
        case Marker::Folder:
            ASSERT_EQ(::mkdir(marker.c_str(), 0755), 0);
            break;
        case Marker::LinkToFile:
            run.Write("target", "");
            // A relative link target is resolved from the folder that holds the link, here cwd, so
            // "../target" means the file just written in the run folder.
            ASSERT_EQ(::symlink("../target", marker.c_str()), 0);
            break;
        case Marker::DanglingLink:
            ASSERT_EQ(::symlink("../missing", marker.c_str()), 0);
            break;
        case Marker::InOtherFolder:
            run.Write("writeconfighere", "");
            break;
        }
        ::setenv("HOME", Expand(c.home, run.Path()).c_str(), 1);
        // The model is shared by all the cases. Without this reset, values from the case before
        // could satisfy the checks even if InitPaths set nothing.
        model.SetConfigDir("");
        model.SetIniPath("");
        model.SetLocalConfig(false);

        InitPaths();
        EXPECT_EQ(model.LocalConfig(), c.local);
        EXPECT_EQ(model.IniPath(), Expand(c.iniPath, run.Path()));
        EXPECT_EQ(model.ConfigDir(), Expand(c.configDir, run.Path()));
        if (c.createdDir) {
            EXPECT_TRUE(Exists(Expand(c.createdDir, run.Path())));
        }
        // For HOME "@/gone/home" the chosen paths lie below a missing folder. InitPaths still
        // names them but must not build the chain of parents.
        EXPECT_FALSE(Exists(run / "gone"));
        EXPECT_FALSE(c.local && Exists(run / "home/.marlix")) << "a local run creates no folder";
        // Leaves the case's folder before run goes out of scope, so the process is not left
        // standing in it.
        ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
    }
}

TEST_F(SettingsTest, InitPathsWithoutHomeUsesTheRootFolder) {
    // Taken before the first InitPaths, because afterwards a folder made by this test could not be
    // told from one the machine already had, and the latter must not be removed.
    const bool hadDir = Exists("/.marlix");
    for (const bool unset : {true, false}) {
        SCOPED_TRACE(unset ? "HOME unset" : "HOME empty");
        if (unset)
            ::unsetenv("HOME");
        else
            ::setenv("HOME", "", 1);
        TMessageRecorder boxes;
        InitPaths();
        EXPECT_EQ(model.ConfigDir(), "/.marlix/");
        EXPECT_EQ(model.IniPath(), "/.marlix/marlix.ini");
        // An ordinary user cannot create a folder in the root, so InitPaths may fail to make it
        // here. That failure has to stay silent, and the paths are the same either way.
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // As root the folder can be made; leave the machine as it was.
    if (!hadDir)
        ::rmdir("/.marlix");
}

// A settings file and what must be read from it. No value in file means the file does not exist,
// which is a different case from an empty string, a file of zero bytes.
struct LoadCase {
    const char* what;
    std::optional<std::string> file;
    std::string savedName;
    std::string configFile;
    TStringList favorites;
};

// Section and key names match whatever their case, but blanks inside the brackets make another
// section. Count sets how far the numbered keys are read: with Count=3 and five keys present, a, b
// and c are loaded, and with Count=5 a missing or empty number is passed over without ending the
// list.
TEST_F(SettingsTest, LoadSettingsReadsNameConfigAndFavorites) {
    const LoadCase cases[] = {
        {"no settings file", std::nullopt, "player", "", {}},
        {"empty file", "", "player", "", {}},
        {"full file",
         "[General]\nName=^1Red^7Rocket\nOAConfigFile=/home/user/.openarena/baseoa/q3config.cfg\n"
         "\n[Favorites]\nCount=2\n1=^4Blue\n2=Frag^3Master\n",
         "^1Red^7Rocket",
         "/home/user/.openarena/baseoa/q3config.cfg",
         {"^4Blue", "Frag^3Master"}},
        {"empty Name is kept empty", "[General]\nName=\n", "", "", {}},
        {"hand-edited case and blanks", "[general]\nNAME =  Rocket  \n", "Rocket", "", {}},
        {"quoted name keeps its inner blanks",
         "[General]\nName=\"  Blue Rocket \"\n",
         "  Blue Rocket ",
         "",
         {}},
        {"[ General ] is not General", "[ General ]\nName=x\n", "player", "", {}},
        {"Count=0 loads nothing", "[Favorites]\nCount=0\n1=a\n", "player", "", {}},
        {"Count not an integer loads nothing",
         "[Favorites]\nCount=two\n1=a\n2=b\n",
         "player",
         "",
         {}},
        {"Count missing loads nothing", "[Favorites]\n1=a\n", "player", "", {}},
        {"missing and empty numbered keys are skipped",
         "[Favorites]\nCount=5\n1=a\n2=\n4=d\n",
         "player",
         "",
         {"a", "d"}},
        {"keys past Count are left alone",
         "[Favorites]\nCount=3\n1=a\n2=b\n3=c\n4=old\n5=old\n",
         "player",
         "",
         {"a", "b", "c"}},
        {"name and favourites ending in a backslash",
         "[General]\nName=Back\\\n[Favorites]\nCount=2\n1=x\\\n2=y\n",
         "Back\\",
         "",
         {"x\\", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(model.IniPath().c_str());
        if (c.file)
            tmp.Write("marlix.ini", *c.file);
        // Load must replace this text even when the file has no OAConfigFile key. Those cases
        // expect an empty path, so a value left standing would show.
        model.SetOAConfigFile("left from before");
        model.ClearFavorites();
        TMessageRecorder boxes;
        LoadSettings();
        EXPECT_EQ(saved.name, c.savedName);
        EXPECT_EQ(model.OAConfigFile(), c.configFile);
        EXPECT_EQ(model.Favorites(), c.favorites);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// The name alone cannot tell these apart: a file that stores "player" and a file without a name
// both load as "player". The flag depends on the key being there, so an empty Name= counts as
// stored.
TEST_F(SettingsTest, LoadSettingsTellsAStoredNameFromNone) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false},
        {"[General]\nOAConfigFile=x\n", false},
        {"[ General ]\nName=x\n", false},
        {"[General]\nName=\n", true},
        {"[General]\nname=player\n", true},
    };
    for (const auto& [file, stored] : cases) {
        ::unlink(model.IniPath().c_str());
        if (file)
            tmp.Write("marlix.ini", *file);
        LoadSettings();
        EXPECT_EQ(saved.stored, stored) << file.value_or("no file");
    }
}

// The file before the save, the settings in the model, and the exact bytes expected afterwards. No
// value in before means that no file exists.
struct SaveCase {
    const char* what;
    std::optional<std::string> before;
    std::string playerName;
    std::string configFile;
    TStringList favorites;
    std::string after;
};

// Save edits the file in place of composing a new one: known keys are changed where they stand, in
// the file's own spelling, and missing sections go to the end. An empty name or config path leaves
// no key, while Count is written even when it is 0. Numbered keys past Count may stay because Load
// stops at Count.
TEST_F(SettingsTest, SaveSettingsWritesTheExactFile) {
    // Quotes are added where reading would otherwise lose something. Blanks at the ends need them,
    // and a value that is itself quoted gets a second pair, so "q" is written with two quotes on
    // each side; a backslash at the end needs none.
    const SaveCase cases[] = {
        {"first run gives the documented example",
         std::nullopt,
         "^1Red^7Rocket",
         "/home/user/.openarena/baseoa/q3config.cfg",
         {"^4Blue", "Frag^3Master"},
         "[General]\nName=^1Red^7Rocket\nOAConfigFile=/home/user/.openarena/baseoa/q3config.cfg\n"
         "\n[Favorites]\nCount=2\n1=^4Blue\n2=Frag^3Master\n"},
        {"empty name removes the key",
         "[General]\nName=old\nOAConfigFile=/c.cfg\n",
         "",
         "/c.cfg",
         {},
         "[General]\nOAConfigFile=/c.cfg\n\n[Favorites]\nCount=0\n"},
        {"shrinking favourites leaves the old numbered keys",
         "[General]\nName=n\n\n[Favorites]\nCount=5\n1=a\n2=b\n3=c\n4=d\n5=e\n",
         "n",
         "",
         {"x", "y", "z"},
         "[General]\nName=n\n\n[Favorites]\nCount=3\n1=x\n2=y\n3=z\n4=d\n5=e\n"},
        {"every favourite removed",
         "[Favorites]\nCount=2\n1=a\n2=b\n",
         "n",
         "",
         {},
         "[Favorites]\nCount=0\n1=a\n2=b\n\n[General]\nName=n\n"},
        {"comments and unknown sections stay in their places",
         "; my settings\n[Window]\nLeft=3\n[general]\n; the name\nNAME = "
         "old\nExtra=1\n[Other]\nx=1\n",
         "new",
         "/c.cfg",
         {},
         "; my settings\n[Window]\nLeft=3\n\n[general]\n; the name\nNAME=new\nExtra=1\n"
         "OAConfigFile=/c.cfg\n\n[Other]\nx=1\n\n[Favorites]\nCount=0\n"},
        {"values that need quotes",
         std::nullopt,
         " padded ",
         "",
         {"\"q\"", "Back\\"},
         "[General]\nName=\" padded \"\n\n[Favorites]\nCount=2\n1=\"\"q\"\"\n2=Back\\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(model.IniPath().c_str());
        if (c.before)
            tmp.Write("marlix.ini", *c.before);
        model.SetPlayerName(c.playerName);
        model.SetOAConfigFile(c.configFile);
        SetFavorites(c.favorites);
        TMessageRecorder boxes;
        SaveSettings();
        EXPECT_EQ(TTempDir::Read(model.IniPath()), c.after);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// Each name holds something the file format could take for its own: blanks at the ends, quotes, an
// equals sign, the start of a comment, a section header or a backslash at the end. The order of
// the favourites is compared too.
TEST_F(SettingsTest, SavedSettingsLoadBackUnchanged) {
    const TStringList names = {" lead", "trail\t", "\"quoted\"", "'",  "a=b",
                               ";semi", "[x]",     "end\\",      "\\", "^1Red^7"};
    model.SetPlayerName("^7 spaced ");
    model.SetOAConfigFile("/odd path/q3config.cfg ");
    SetFavorites(names);
    SaveSettings();
    // Emptied so that the favourites compared below can come from nowhere but the file.
    model.ClearFavorites();
    LoadSettings();
    EXPECT_EQ(saved.name, "^7 spaced ");
    EXPECT_EQ(model.OAConfigFile(), "/odd path/q3config.cfg ");
    EXPECT_EQ(model.Favorites(), names);
}

// The local-settings box switched during the run: this run's settings still go where start-up
// put them, and also to the file the next start reads, unless that one exists already.
TEST_F(SettingsTest, SwitchingPlacesCopiesTheSettingsToWhereTheNextStartLooks) {
    // startLocal decides whether the marker is there when InitPaths runs, and endLocal is the
    // model's setting when the save happens. copied tells whether the save must also create the
    // other place's file.
    struct TCase {
        const char* what;
        bool startLocal, endLocal;
        std::optional<std::string> otherBefore; // the next start's file, when there is one
        bool copied;
    };
    const TCase cases[] = {
        {"ticked, no local file yet", false, true, std::nullopt, true},
        {"unticked, no per-user file yet", true, false, std::nullopt, true},
        {"ticked, a local file already there", false, true, "[General]\nName=mine\n", false},
        {"unticked, a per-user file already there", true, false, "[General]\nName=mine\n", false},
        {"not switched", false, false, std::nullopt, false},
    };
    const std::string written =
        "[General]\nName=^1Now\nOAConfigFile=/c.cfg\n\n[Favorites]\nCount=1\n1=^4Fav\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir run;
        ASSERT_EQ(::mkdir((run / "cwd").c_str(), 0755), 0);
        // A local run's settings path is the bare "marlix.ini", so the working folder decides
        // which file it means, both for the save and for the checks.
        ASSERT_EQ(::chdir((run / "cwd").c_str()), 0);
        ::setenv("HOME", (run / "home").c_str(), 1);
        ASSERT_EQ(::mkdir((run / "home").c_str(), 0755), 0);
        if (c.startLocal)
            run.Write("cwd/writeconfighere", "");
        model.SetConfigDir("");
        model.SetIniPath("");
        model.SetLocalConfig(false);
        // A local start makes no .marlix folder under HOME. In the case that switches away from
        // local with no per-user file, the save therefore has to make that folder itself before it
        // can write the copy.
        InitPaths();
        ASSERT_EQ(model.LocalConfig(), c.startLocal);
        const std::string here = run / "cwd/marlix.ini";
        const std::string perUser = run / "home/.marlix/marlix.ini";
        // started is the file InitPaths chose, and other is the one a start with the opposite
        // setting would choose. Both refer to the strings just above, which last as long as the
        // loop pass.
        const std::string& started = c.startLocal ? here : perUser;
        const std::string& other = c.startLocal ? perUser : here;
        if (c.otherBefore)
            run.Write(c.startLocal ? "home/.marlix/marlix.ini" : "cwd/marlix.ini", *c.otherBefore);
        // Changed after InitPaths, so the model's settings path still names the started file. Only
        // the wish for the next start differs.
        model.SetLocalConfig(c.endLocal);
        model.SetPlayerName("^1Now");
        model.SetOAConfigFile("/c.cfg");
        SetFavorites({"^4Fav"});
        TMessageRecorder boxes;
        SaveSettings();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(TTempDir::Read(started), written);
        if (c.copied)
            EXPECT_EQ(TTempDir::Read(other), written);
        else if (c.otherBefore)
            EXPECT_EQ(TTempDir::Read(other), *c.otherBefore);
        else
            EXPECT_FALSE(Exists(other));
        ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
    }
}

// The favourites are the model's: no window has to be built to read or write them.
TEST_F(SettingsTest, WorksWithoutAnyWindow) {
    model.SetPlayerName("n");
    SaveSettings();
    EXPECT_EQ(TTempDir::Read(model.IniPath()), "[General]\nName=n\n\n[Favorites]\nCount=0\n");
    LoadSettings();
    EXPECT_EQ(saved.name, "n");
}

const std::string kCaption = "Settings File Error";

// A read failure met by Load is remembered and blocks Save for the rest of the run. Otherwise the
// defaults, with their empty favourites, would be written over a file whose contents were never
// seen.
TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndIsNotOverwritten) {
    // A folder in the file's place cannot be read as a file by any user. Taking away read
    // permission would not do, since root ignores it.
    ASSERT_EQ(::mkdir(model.IniPath().c_str(), 0755), 0);
    TMessageRecorder boxes;
    LoadSettings();
    EXPECT_EQ(saved.name, "player");
    EXPECT_EQ(model.OAConfigFile(), "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(
        boxes.boxes[0],
        (TRecordedBox{kCaption,
                      "The settings file " + model.IniPath() +
                          " cannot be read (Is a directory), so the default settings are used.",
                      TMsgKind::Warning}));

    // Readable again by the time the program closes: the favourites this run never saw stay.
    ASSERT_EQ(::rmdir(model.IniPath().c_str()), 0);
    const std::string kept = "[Favorites]\nCount=1\n1=keep me\n";
    // The file is now readable, so nothing but the failure remembered from Load can stop the save.
    // The second box accordingly still gives the reason from that time.
    tmp.Write("marlix.ini", kept);
    model.SetPlayerName("n");
    SaveSettings();
    EXPECT_EQ(TTempDir::Read(model.IniPath()), kept);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1], (TRecordedBox{kCaption,
                                            "The settings were not saved, because the settings "
                                            "file " +
                                                model.IniPath() +
                                                " cannot be read (Is a directory). The file was "
                                                "left unchanged.",
                                            TMsgKind::Error}));
}

TEST_F(SettingsTest, WarningNamesWhyTheFileCannotBeRead) {
    // Each entry makes something unreadable at the path and returns 0 on success, like the system
    // calls it uses. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    const std::pair<int (*)(const char*), const char*> cases[] = {
        {[](const char* p) { return ::mkdir(p, 0755); }, "(Is a directory)"},
        {[](const char* p) { return ::mkfifo(p, 0644); }, "(it is not a regular file)"},
        {[](const char* p) {
             const int fd = ::creat(p, 0644);
             // ftruncate extends the empty file to one byte over the limit without writing the
             // data. The single | runs close even when ftruncate fails and gives a nonzero result
             // if either call did; || would skip the close after a failure.
             return fd < 0 ? fd : ::ftruncate(fd, off_t(kIniMaxFileSize) + 1) | ::close(fd);
         },
         "(it is larger than 16 MiB)"},
    };
    for (const auto& [make, reason] : cases) {
        SCOPED_TRACE(reason);
        TTempDir run;
        model.SetIniPath(run / "marlix.ini");
        ASSERT_EQ(make(model.IniPath().c_str()), 0);
        struct stat before, after;
        ASSERT_EQ(::stat(model.IniPath().c_str(), &before), 0);
        TMessageRecorder boxes;
        LoadSettings();
        SaveSettings();
        ASSERT_EQ(::stat(model.IniPath().c_str(), &after), 0);
        // The same inode shows that no new file was moved over the old one, and the same size that
        // nothing was added or cut.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        // One box comes from the load and one from the save, and both must carry the same reason.
        ASSERT_EQ(boxes.boxes.size(), 2u);
        for (const TRecordedBox& box : boxes.boxes) {
            EXPECT_NE(box.text.find(model.IniPath() + " cannot be read " + reason),
                      std::string::npos)
                << box.text;
        }
    }
}

// A stored name the name box could not hold stays in the file byte for byte while the current name
// is the one it had when the name was kept out of the box; a name changed since is written.
TEST_F(SettingsTest, AStoredNameKeptOutOfTheBoxStaysInTheFile) {
    // The whole line as it stands in the file, quotes included, so that the search below finds it
    // only if its bytes were left alone. The leading blanks are why it is quoted.
    const std::string stored = "Name=\"  kept " + std::string(70000, '\xff') + "\"";
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "name changed before exit" : "name unchanged");
        tmp.Write("marlix.ini", "[General]\n" + stored + "\nOAConfigFile=/old.cfg\n");
        LoadSettings();
        // Set before the name is kept out of the box, because the name current at that moment is
        // what Save later compares with. Still "FromGame" means keep the stored line; "Typed"
        // means replace it.
        model.SetPlayerName("FromGame");
        TMessageRecorder boxes;
        KeepSavedNameOutOfTheBox(70012, 65534);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0],
                  (TRecordedBox{kCaption,
                                "The name stored in the settings file " + model.IniPath() +
                                    " takes 70012 bytes in the name box, which holds 65534, so it "
                                    "is not shown. The settings file keeps it.",
                                TMsgKind::Warning}));
        if (changed)
            model.SetPlayerName("Typed");
        model.SetOAConfigFile("/new.cfg");
        SaveSettings();
        const std::string file = TTempDir::Read(model.IniPath());
        // Compares two truths, so it checks both ways: the stored line must be present when the
        // name is unchanged and gone when it was changed.
        EXPECT_EQ(file.find(stored) != std::string::npos, !changed);
        EXPECT_EQ(file.find("Name=Typed\n") != std::string::npos, changed);
        EXPECT_NE(file.find("OAConfigFile=/new.cfg\n"), std::string::npos);
    }
    // The next start decides afresh.
    LoadSettings();
    model.SetPlayerName("Other");
    SaveSettings();
    EXPECT_NE(TTempDir::Read(model.IniPath()).find("Name=Other\n"), std::string::npos);
}

// Switching places during that run: the copy the next start reads gets the kept name too.
TEST_F(SettingsTest, AKeptStoredNameGoesIntoTheCopyForTheNextStart) {
    TTempDir run;
    ASSERT_EQ(::mkdir((run / "cwd").c_str(), 0755), 0);
    ASSERT_EQ(::chdir((run / "cwd").c_str()), 0);
    ::setenv("HOME", (run / "home").c_str(), 1);
    ASSERT_EQ(::mkdir((run / "home").c_str(), 0755), 0);
    model.SetConfigDir("");
    model.SetIniPath("");
    model.SetLocalConfig(false);
    InitPaths();
    const std::string stored = "  kept " + std::string(70000, '\xff');
    const std::string line = "Name=\"" + stored + "\"\n";
    run.Write("home/.marlix/marlix.ini", "[General]\n" + line);
    LoadSettings();
    model.SetPlayerName("FromGame");
    TMessageRecorder boxes;
    KeepSavedNameOutOfTheBox(280008, 65534);
    // The run started per user, so the save now has two files to serve: the one under HOME, which
    // is already there, and a new one in the working folder.
    model.SetLocalConfig(true);
    SaveSettings();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(TTempDir::Read(run / "home/.marlix/marlix.ini").find(line), std::string::npos);
    // Read back through the ini reader, not searched for as text. The two leading blanks survive
    // that only if the copy was written with quotes.
    EXPECT_EQ(TIniFile(run / "cwd/marlix.ini").ReadString("General", "Name", ""), stored);
    ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
}

// Here the load finds no file, which is no failure, so nothing is remembered. Save has to notice
// by itself that what now stands at the path cannot be read.
TEST_F(SettingsTest, FileUnreadableOnlyAtExitIsNotOverwritten) {
    LoadSettings();
    ASSERT_EQ(::mkdir(model.IniPath().c_str(), 0755), 0);
    TMessageRecorder boxes;
    SaveSettings();
    struct stat st;
    ASSERT_EQ(::stat(model.IniPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, TMsgKind::Error);
    EXPECT_NE(boxes.boxes[0].text.find(model.IniPath()), std::string::npos);
}

TEST_F(SettingsTest, UnwritableFolderAtExitIsReported) {
    // The parent folder does not exist. Save must report that and not create the folder.
    model.SetIniPath(tmp / "missing/marlix.ini");
    model.SetPlayerName("n");
    TMessageRecorder boxes;
    SaveSettings();
    EXPECT_FALSE(Exists(tmp / "missing"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], (TRecordedBox{kCaption,
                                            "The settings could not be saved to " +
                                                model.IniPath() + " (No such file or directory).",
                                            TMsgKind::Error}));
}

// A value the file cannot hold is refused before anything is written: the file never keeps part
// of a name ("Pro" of "Pro\nGamer") or of a path.
TEST_F(SettingsTest, AValueWithALineBreakIsRefusedAndNothingIsWritten) {
    // A valid older file, so that a partly finished save would show as a difference from these
    // bytes.
    const std::string before = "[General]\nName=Old\n\n[Favorites]\nCount=1\n1=Old\n";
    struct TCase {
        const char* what;
        std::string name, configFile;
        TStringList favorites;
        const char* refused;
    };
    // The name is checked before the favourites: in the first case both hold a line break and the
    // box blames the name. Favourites are counted from 1, as in the file, so the second entry is
    // "favorite 2".
    const TCase cases[] = {
        {"the name", "Pro\nGamer", "/c.cfg", {"Pro\nGamer"}, "the name"},
        {"a carriage return in the name", "Pro\rGamer", "/c.cfg", {}, "the name"},
        {"the config file path", "Ace", "/a\nb/q3config.cfg", {}, "the config file path"},
        {"a favorite", "Ace", "/c.cfg", {"Ace", "Pro\nGamer"}, "favorite 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        tmp.Write("marlix.ini", before);
        model.SetPlayerName(c.name);
        model.SetOAConfigFile(c.configFile);
        SetFavorites(c.favorites);
        TMessageRecorder boxes;
        SaveSettings();
        EXPECT_EQ(TTempDir::Read(model.IniPath()), before);
        // No half-made file may stay beside the settings file after a refusal.
        EXPECT_FALSE(Exists(model.IniPath() + ".new"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0],
                  (TRecordedBox{kCaption,
                                std::string("The settings were not saved, because ") + c.refused +
                                    " holds a line break, which the settings file " +
                                    model.IniPath() + " cannot hold. The file was left unchanged.",
                                TMsgKind::Error}));
    }
}

// The bytes the settings file takes with this name, config path and favourites, in the order
// the file keeps them when it held only [General] and [Favorites] before.
std::size_t FileSize(const std::string& name, const std::string& config,
                     const TStringList& favorites) {
    // The fixed text is 50 bytes. Each favourite adds its number, an equals sign, its text and a
    // line end. For "Ace", "/c.cfg" and the one favourite "x" that gives 50 + 3 + 6 + 1 for the
    // count, and 4 for the line "1=x", 64 in all. Values that need quotes would take more and are
    // not allowed for.
    std::size_t size =
        std::string("[General]\nName=\nOAConfigFile=\n\n[Favorites]\nCount=\n").size() +
        name.size() + config.size() + std::to_string(favorites.size()).size();
    for (std::size_t i = 0; i < favorites.size(); ++i)
        size += std::to_string(i + 1).size() + 1 + favorites[i].size() + 1;
    return size;
}

// Favourites that, with name and config, make the file exactly size bytes.
TStringList FavoritesFilling(std::size_t size, const std::string& name, const std::string& config) {
    // 256 favourites of 65000 bytes make 16640000, a little under the limit of 16777216. The last
    // entry fills the rest.
    TStringList favorites(256, std::string(65000, 'f'));
    favorites.emplace_back("x");
    // Measured with all 257 entries in place, so padding the last one changes no number's width
    // and adds one byte per character. size must not be below this value, or the subtraction would
    // wrap round. For "Ace", "/c.cfg" and the full limit it is 16641240, which leaves 135976 bytes
    // of padding.
    const std::size_t short_ = FileSize(name, config, favorites);
    favorites.back() += std::string(size - short_, 'x');
    return favorites;
}

// Start-up reads no file larger than 16 MiB, so none is written: at exactly that size the file is
// written and reads back, one byte more and the old file stays, with a box naming the size.
TEST_F(SettingsTest, TheFileIsNeverWrittenLargerThanItCanBeReadBack) {
    const std::string before = "[General]\nName=Old\n\n[Favorites]\nCount=1\n1=Old\n";
    for (const std::size_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        tmp.Write("marlix.ini", before);
        LoadSettings();
        model.SetPlayerName("Ace");
        model.SetOAConfigFile("/c.cfg");
        const TStringList favorites = FavoritesFilling(kIniMaxFileSize + over, "Ace", "/c.cfg");
        SetFavorites(favorites);
        TMessageRecorder boxes;
        SaveSettings();
        // A second recorder, so that messages from the load are checked apart from those of the
        // save.
        TMessageRecorder loadBoxes;
        model.ClearFavorites();
        LoadSettings();
        if (over == 0) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(TTempDir::Read(model.IniPath()).size(), kIniMaxFileSize);
            EXPECT_TRUE(loadBoxes.boxes.empty());
            EXPECT_EQ(saved.name, "Ace");
            EXPECT_TRUE(model.Favorites() == favorites);
            continue;
        }
        EXPECT_TRUE(TTempDir::Read(model.IniPath()) == before); // not megabytes in a failure
        EXPECT_FALSE(Exists(model.IniPath() + ".new"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0],
                  (TRecordedBox{kCaption,
                                "The settings were not saved, because the settings file " +
                                    model.IniPath() +
                                    " would take 16777217 bytes, more than the "
                                    "16 MiB (16777216 bytes) Marlix reads back. The file was left "
                                    "unchanged.",
                                TMsgKind::Error}));
        EXPECT_TRUE(loadBoxes.boxes.empty());
        EXPECT_EQ(saved.name, "Old");
        EXPECT_EQ(model.Favorites(), TStringList{"Old"});
    }
}

// A favourite is measured before it is added, as Save would write the file now: with what the
// file holds besides Marlix's settings, and with the stored name it keeps out of the box.
TEST_F(SettingsTest, AFavoriteIsMeasuredAsTheFileWouldBeWritten) {
    // Stands ahead of [General] and ends with the blank line that separates sections, so the save
    // adds nothing around it and it costs exactly its own length.
    const std::string other = "[Other]\n; kept\nKey=Value\n\n";
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "stored name kept out of the box" : "name from the box");
        const std::string stored = kept ? std::string(70000, '\xff') : "Old";
        tmp.Write("marlix.ini", other + "[General]\nName=" + stored + "\n");
        LoadSettings();
        // In the kept case the box is empty when the name is kept out of it and stays so, which
        // counts as unchanged. The 70000 stored bytes are then what the file will hold, and the
        // measurement must use them and not the empty name.
        model.SetPlayerName(kept ? "" : "Ace");
        if (kept)
            settings.KeepSavedNameOutOfTheBox();
        model.SetOAConfigFile("/c.cfg");
        const std::string written = kept ? stored : "Ace";
        // FavoritesFilling knows of the two Marlix sections and nothing else, so the bytes of the
        // foreign section are taken off the target first.
        TStringList favorites = FavoritesFilling(kIniMaxFileSize - other.size(), written, "/c.cfg");
        const std::string last = favorites.back();
        // The model gets the first 256 favourites only. The last one is the candidate to be
        // measured, and with it Count becomes 257.
        favorites.pop_back();
        SetFavorites(favorites);
        const TSettingsRoom fits = settings.RoomForFavorite(last);
        EXPECT_TRUE(fits.fits);
        EXPECT_EQ(fits.size, kIniMaxFileSize);
        // Measuring adds nothing to the model. If the first call had kept its favourite, this size
        // would be far more than one byte over.
        const TSettingsRoom over = settings.RoomForFavorite(last + "x");
        EXPECT_FALSE(over.fits);
        EXPECT_EQ(over.size, kIniMaxFileSize + 1);
        model.AddFavorite(last);
        SaveSettings();
        EXPECT_EQ(TTempDir::Read(model.IniPath()).size(), kIniMaxFileSize);
    }
}

// A batch whose outcome the run could not show stays in the file until a start has told it: the
// files saved and not, a path the file cannot hold only counted, the section gone once told.
TEST_F(SettingsTest, ABatchWhoseOutcomeWasNotSeenIsKeptUntilTheNextStartTellsIt) {
    model.SetPlayerName("^1New");
    // An outcome left by an older run. The new batch below must replace the whole section, the
    // stray NotSaved9 key included.
    tmp.Write("marlix.ini", "[Save Outcome]\nName=stale\nSaved=0\nNotSaved=9\nNotSaved9=/x\n");
    LoadSettings();
    // Four paths but two results, as when a batch ends early. The first is saved, the second
    // failed, and the two without a result count as not saved, so the counts are 1 and 3.
    model.UntoldBatch() = {
        "^1New",
        {"/g/a/q3config.cfg", "/g/b/q3config.cfg", "/g/c\nd/q3config.cfg", "/g/e f/q3config.cfg "},
        {true, false}};
    SaveSettings();
    // The path with a line break is in the count of 3 but not listed, and the numbering closes up
    // over it: the fourth path becomes NotSaved2. It is quoted because it ends in a blank.
    const std::string kept = "[Save Outcome]\nName=^1New\nSaved=1\nSaved1=/g/a/q3config.cfg\n"
                             "NotSaved=3\nNotSaved1=/g/b/q3config.cfg\n"
                             "NotSaved2=\"/g/e f/q3config.cfg \"\n";
    EXPECT_EQ(TTempDir::Read(model.IniPath()),
              "[General]\nName=^1New\n\n[Favorites]\nCount=0\n\n" + kept);

    // With this run's batch empty, as in a new run, the section can survive the next save only
    // through what Load read from the file.
    model.UntoldBatch() = {};
    LoadSettings();
    const TUntoldSave& last = settings.LastRunSave();
    EXPECT_EQ(last.name, "^1New");
    EXPECT_EQ(last.savedCount, 1u);
    EXPECT_EQ(last.notSavedCount, 3u);
    EXPECT_EQ(last.saved, TStringList{"/g/a/q3config.cfg"});
    EXPECT_EQ(last.notSaved, (TStringList{"/g/b/q3config.cfg", "/g/e f/q3config.cfg "}));
    SaveSettings();
    EXPECT_NE(TTempDir::Read(model.IniPath()).find(kept), std::string::npos) << "not told yet";

    // Until this call each save writes the section again, so a run that ends before showing the
    // box loses nothing. After it, the next save removes the section.
    settings.LastRunSaveTold();
    SaveSettings();
    EXPECT_EQ(TTempDir::Read(model.IniPath()), "[General]\nName=^1New\n\n[Favorites]\nCount=0\n");
}

// Paths that would take the file past what start-up reads back are left out; the counts stay and
// the rest of the settings is written.
TEST_F(SettingsTest, ASaveOutcomeTooLongToListKeepsOnlyItsCounts) {
    model.SetPlayerName("^1New");
    // One result for 300 paths: the first is saved and the other 299 are not.
    TBatchSoFar batch{"^1New", {}, {true}};
    for (int i = 0; i < 300; ++i)
        batch.paths.push_back("/g/" + std::string(60000, 'm') + std::to_string(i));
    model.UntoldBatch() = batch;
    TMessageRecorder boxes;
    SaveSettings();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(TTempDir::Read(model.IniPath()),
              "[General]\nName=^1New\n\n[Favorites]\nCount=0\n\n[Save Outcome]\nName=^1New\n"
              "Saved=1\nNotSaved=299\n");
}

// The box at the next start: what was not saved first; past twenty paths only how many more,
// also counting those the file could not list.
TEST_F(SettingsTest, TheNextStartTellsWhatTheLastRunsBatchSavedAndDidNot) {
    // 23 files were not saved, but the list holds 22, as if one path could not be stored. The box
    // shows 20 and counts the rest from the total: 23 - 20 = 3 more, not 2.
    TUntoldSave save{"^1New", 2, 23, {"/g/a", "/g/b"}, {}};
    std::string twenty;
    for (int i = 0; i < 22; ++i)
        save.notSaved.push_back("/g/n" + std::to_string(i));
    for (int i = 0; i < 20; ++i)
        twenty += "/g/n" + std::to_string(i) + "\n";
    TMessageRecorder boxes;
    ReportLastRunSave(save);
    ReportLastRunSave({"^1New", 1, 0, {"/g/a"}, {}});
    // An empty outcome must open no box, which is why three calls leave two boxes. The kind
    // follows the content: a warning when something was not saved, plain information otherwise.
    ReportLastRunSave({});
    const std::string opening =
        "The last run of Marlix ended before it could show the outcome of saving the name ^1New.\n";
    EXPECT_EQ(boxes.boxes,
              (std::vector<TRecordedBox>{
                  {"Save Outcome",
                   opening + "\nNot saved:\n" + twenty + "and 3 more\n\nSaved:\n/g/a\n/g/b\n",
                   TMsgKind::Warning},
                  {"Save Outcome", opening + "\nSaved:\n/g/a\n", TMsgKind::Information}}));
}

} // namespace
