// Default path, existence test, start-up fallback and the mod folder scan. Needs a temporary
// folder; changes HOME and the working folder while a test runs.
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/Model.hpp"
#include "platform/FileOps.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/Reports.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Sets HOME for one scope; a null value unsets it.
class THomeGuard {
  public:
    explicit THomeGuard(const char* value) {
        if (const char* old = std::getenv("HOME"))
            old_ = old, had_ = true;
        if (value)
            ::setenv("HOME", value, 1);
        else
            ::unsetenv("HOME");
    }
    ~THomeGuard() {
        if (had_)
            ::setenv("HOME", old_.c_str(), 1);
        else
            ::unsetenv("HOME");
    }

  private:
    std::string old_;
    bool had_ = false;
};

TEST(GamePaths, DefaultConfigPathFollowsHome) {
    const struct {
        const char* home;
        const char* path;
    } cases[] = {
        {"/home/u", "/home/u/.openarena/baseoa/q3config.cfg"},
        {"/home/u/", "/home/u/.openarena/baseoa/q3config.cfg"},
        {"", "/.openarena/baseoa/q3config.cfg"},
        {nullptr, "/.openarena/baseoa/q3config.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        THomeGuard home(c.home);
        EXPECT_EQ(DefaultConfigPath(), c.path);
    }
}

TEST(GamePaths, ConfigFileExistsFollowsLinksAndCountsFolders) {
    TTempDir dir;
    const std::string file = dir.Write("file", "");
    ASSERT_EQ(::symlink("file", (dir / "good").c_str()), 0);
    ASSERT_EQ(::symlink("nothing", (dir / "dangling").c_str()), 0);
    EXPECT_TRUE(ConfigFileExists(file));
    EXPECT_TRUE(ConfigFileExists(dir.Path()));
    EXPECT_TRUE(ConfigFileExists(dir / "good"));
    EXPECT_FALSE(ConfigFileExists(dir / "dangling"));
    EXPECT_FALSE(ConfigFileExists(dir / "missing"));
    EXPECT_FALSE(ConfigFileExists(""));
}

TEST(GamePaths, ModsBaseDirIsTheParentOfTheConfigFolder) {
    const struct {
        const char* config;
        const char* base;
    } cases[] = {
        {"/home/u/.openarena/baseoa/q3config.cfg", "/home/u/.openarena/"},
        {"/baseoa/q3config.cfg", "/"},
        {"/q3config.cfg", ""},
        {"baseoa/q3config.cfg", ""},
        {"q3config.cfg", ""},
        {"", ""},
        // A backslash is a byte of a name: this is one file name, and this a folder "my\mods".
        {"games\\oa\\baseoa\\q3config.cfg", ""},
        {"/h/my\\mods/baseoa/q3config.cfg", "/h/my\\mods/"},
        {"a//b/q3config.cfg", "a//"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_EQ(ModsBaseDir(c.config), c.base);
    }
}

class ScanModsTest : public ::testing::Test {
  protected:
    TModel model;
    TTempDir dir;
    TMessageRecorder boxes;
};

TEST_F(ScanModsTest, ListsVisibleFoldersHoldingAConfig) {
    const std::string base = dir / ".openarena";
    dir.Write(".openarena/baseoa/q3config.cfg", "");
    dir.Write(".openarena/mymod/q3config.cfg", "");
    dir.Write(".openarena/noconfig/other.cfg", "");
    dir.Write(".openarena/.hidden/q3config.cfg", "");
    dir.Write(".openarena/..dots/q3config.cfg", ""); // a leading ".." does not hide
    dir.Write(".openarena/plainfile", "");
    dir.Write(".openarena/cfgfolder/q3config.cfg/inside", ""); // a folder as the config counts
    dir.Write("elsewhere/q3config.cfg", "");
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (base + "/linked").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (base + "/dangling").c_str()), 0);
    ASSERT_EQ(::symlink("plainfile", (base + "/filelink").c_str()), 0);

    model.SetOAConfigFile(base + "/baseoa/q3config.cfg");
    model.ScanMods();
    EXPECT_EQ(model.ModList(), (TStringList{"..dots", "baseoa", "cfgfolder", "linked", "mymod"}));
    EXPECT_TRUE(model.HasMods());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ScanModsTest, SortsByNameIgnoringTheCaseOfAToZThenByBytes) {
    // Made in an order unlike the sorted one; the system lists them in an order of its own.
    for (const char* name : {"zeta", "_under", "Beta", "alpha2", "ALPHA", "alpha", "Alpha", "b",
                             "\xC3\xA9t\xC3\xA9", "1st", "Zeta", "[bracket"})
        dir.Write(std::string(".openarena/") + name + "/q3config.cfg", "");
    model.SetOAConfigFile(dir / ".openarena/alpha/q3config.cfg");
    model.ScanMods();
    // "[" and "_" lie between Z and a: they sort before letters of either case.
    EXPECT_EQ(model.ModList(),
              (TStringList{"1st", "[bracket", "_under", "ALPHA", "Alpha", "alpha", "alpha2", "b",
                           "Beta", "Zeta", "zeta", "\xC3\xA9t\xC3\xA9"}));
}

TEST_F(ScanModsTest, UnlistableBaseGivesAnEmptyListSilently) {
    model.SetModList({"stale"});
    model.SetOAConfigFile(dir / "nowhere/baseoa/q3config.cfg");
    model.ScanMods();
    EXPECT_TRUE(model.ModList().empty());
    EXPECT_FALSE(model.HasMods());
    dir.Write("plain", ""); // a base that is a plain file
    model.SetOAConfigFile(dir / "plain/baseoa/q3config.cfg");
    model.ScanMods();
    EXPECT_TRUE(model.ModList().empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ScanModsTest, EmptyBaseListsTheWorkingFolderButTestsFromTheRoot) {
    // With a base of "" the test path is "/" + N + "/q3config.cfg", so a mod in the working
    // folder is found only when the root holds a folder of that name with a config.
    dir.Write("mod/q3config.cfg", "");
    char* old = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    model.SetOAConfigFile("baseoa/q3config.cfg");
    model.ScanMods();
    EXPECT_EQ(::chdir(old), 0);
    std::free(old);
    EXPECT_TRUE(model.ModList().empty());
}

class CheckConfigFileTest : public ScanModsTest {
  protected:
    CheckConfigFileTest() : home_(dir.Path().c_str()) {}
    // As start-up does: the check, and its box naming the file that has gone and the one taken.
    void CheckAndReport(std::function<void()> scanned = {}) {
        const std::string previous = model.OAConfigFile();
        const TConfigCheck check = model.CheckConfigFile(std::move(scanned));
        ReportConfigCheck(check, previous, model.OAConfigFile());
    }
    THomeGuard home_;
};

TEST_F(CheckConfigFileTest, KeepsAnExistingFileQuietly) {
    model.SetOAConfigFile(dir.Write("games/mod/q3config.cfg", ""));
    CheckAndReport();
    EXPECT_EQ(model.OAConfigFile(), dir / "games/mod/q3config.cfg");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(model.ModList(), TStringList{"mod"});
}

// The scan runs on a thread: the list is announced once, when it is put in place, by whoever
// comes first (the thread's notice or a reader), and a list set meanwhile is the newer one.
TEST_F(CheckConfigFileTest, ScansAsideAndAnnouncesTheListOnceItIsTaken) {
    model.SetOAConfigFile(dir.Write("games/mod/q3config.cfg", ""));
    dir.Write("games/other/q3config.cfg", "");
    int announced = 0;
    model.signal_config_changed().connect([&] { ++announced; });
    std::promise<std::thread::id> notified;
    CheckAndReport([&] { notified.set_value(std::this_thread::get_id()); });
    EXPECT_NE(notified.get_future().get(), std::this_thread::get_id());
    EXPECT_TRUE(model.ModScanPending());
    EXPECT_EQ(announced, 0) << "nothing is announced on the scan's thread";
    model.TakeModScan();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model.ModList(), (TStringList{"mod", "other"}));
    model.TakeModScan();
    EXPECT_EQ(announced, 1);

    CheckAndReport();
    EXPECT_TRUE(model.HasMods()) << "a reader waits for the scan";
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(model.ModScanPending());

    CheckAndReport();
    model.SetModList({"set"});
    model.TakeModScan();
    EXPECT_EQ(model.ModList(), TStringList{"set"});
    EXPECT_TRUE(boxes.boxes.empty());
}

// A first start has no stored path: nothing was selected before, so taking the default needs no
// word; a stored path that has gone is told.
TEST_F(CheckConfigFileTest, FallsBackToTheDefaultWithTheRightWarning) {
    const std::string def = dir / ".openarena/baseoa/q3config.cfg";
    for (const std::string& configured : {std::string(), dir / "gone/q3config.cfg"}) {
        SCOPED_TRACE(configured);
        boxes.boxes.clear();
        ::unlink(def.c_str());
        model.SetOAConfigFile(configured);
        CheckAndReport();
        EXPECT_EQ(model.OAConfigFile(), def);
        EXPECT_TRUE(model.ModList().empty());

        dir.Write(".openarena/baseoa/q3config.cfg", "");
        model.SetOAConfigFile(configured);
        CheckAndReport();
        EXPECT_EQ(model.OAConfigFile(), def);
        EXPECT_EQ(model.ModList(), TStringList{"baseoa"});

        std::vector<TRecordedBox> expected = {
            {"Warning", "No OA config file found.", TMsgKind::Warning}};
        if (!configured.empty())
            expected.push_back(
                {"Warning",
                 "The previously selected OpenArena config file was not found:\n" + configured +
                     "\nThe default one was selected instead:\n" + def,
                 TMsgKind::Warning});
        EXPECT_EQ(boxes.boxes, expected);
    }
}

} // namespace
