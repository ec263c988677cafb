// Saving while the game runs: the question, Cancel, and the second save after a stand-in game
// (a copy of /bin/sleep named openarena) has quit and its file has stayed unchanged for a second,
// waited for without waking the process (and by polling where no pidfd can be had); no question
// for a dedicated server or another user's game. Needs an X display, a temporary folder and
// /bin/sleep; the other-user case needs root and setpriv.
#include "app/Startup.hpp"
#include "common/MessageBoxes.hpp"
#include "gamecfg/RunningGame.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/StandIn.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/CaseName.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

#include <chrono>
#include <filesystem>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

const TRecordedBox kQuestion{
    "OpenArena Running",
    "OpenArena is running. It rewrites q3config.cfg when it quits, which would undo this change. "
    "Quit the game first, or save now and Marlix will save again right after the game has quit. "
    "If you quit Marlix before the game, it will not save again.",
    TMsgKind::Warning};
const TRecordedBox kSaved{"Success", "OpenArena configuration file saved successfully.",
                          TMsgKind::Information};
const std::string kGameLine = "seta name \"Old\"\n";

// How long the main loop would sleep now, in ms; -1 for as long as nothing happens. Runs one
// iteration without waiting.
int LoopSleepMs() {
    GMainContext* context = g_main_context_default();
    while (g_main_context_iteration(context, false)) {
    }
    g_main_context_acquire(context);
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    GPollFD fds[64];
    gint timeout = 0;
    const gint n = g_main_context_query(context, priority, &timeout, fds, 64);
    g_main_context_check(context, priority, fds, std::min(n, 64));
    g_main_context_dispatch(context);
    g_main_context_release(context);
    return timeout;
}

// Runs the main loop until done() holds or timeoutMs have passed; false on timeout.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Glib::MainContext::get_default()->iteration(false);
        g_usleep(5000);
    }
    return true;
}

class GameWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0); // another user runs a stand-in from it
        cfg = dir.Write(".openarena/baseoa/q3config.cfg", kGameLine);
        model.SetOAConfigFile(cfg);
        model.SetPlayerName("^1New");
        windows = std::make_unique<TWindows>(model, uitest::NoGames());
        main = &windows->main;
    }
    void TearDown() override {
        if (windows)
            windows->watch.Drop();
    }

    // The scan sees only the stand-ins of this test, whatever else runs on the machine.
    void Consider(std::vector<const TStandIn*> standIns, bool exitFds = true) {
        windows->watch.SetScope({"/proc", ::getuid(),
                                 [standIns](int pid) {
                                     for (const TStandIn* s : standIns)
                                         if (s->pid() == pid)
                                             return true;
                                     return false;
                                 },
                                 exitFds});
    }

    // Mod Select over baseoa, modA and modB, with modA and modB ticked.
    void ShowWithModsTicked(TfrmModSelect& window) {
        model.SetModList({"baseoa", "modA", "modB"});
        uitest::ShowAndWait(window);
        window.clbMods.SetChecked(0, false);
    }

    TModel model;
    TTempDir dir;
    std::string cfg;
    std::unique_ptr<TWindows> windows;
    TfrmMain* main = nullptr;
};

struct TWaitCase {
    const char* what;
    bool exitFds; // false: the game's exit is polled for, as on a kernel without pidfds
};

class GameWatchWaysTest : public GameWatchTest, public ::testing::WithParamInterface<TWaitCase> {};

INSTANTIATE_TEST_SUITE_P(Ways, GameWatchWaysTest,
                         ::testing::Values(TWaitCase{"kernel waits", true},
                                           TWaitCase{"polled exit", false}),
                         TCaseName());

TEST_P(GameWatchWaysTest, SaveNowSavesAgainOnceTheGameHasQuitAndItsFileIsQuiet) {
    TStandIn game(dir.Path(), "openarena");
    ASSERT_NE(game.pid(), 0);
    Consider({&game}, GetParam().exitFds);
    TMessageRecorder recorder;
    recorder.answers = {0};
    main->btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes, (std::vector<TRecordedBox>{kQuestion, kSaved}));
    EXPECT_EQ(recorder.boxes[0].buttons, (TStringList{"Save now", "Cancel"}));
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^1New\"\n");
    EXPECT_TRUE(windows->watch.Active());
    const int sleepMs = LoopSleepMs();
    if (GetParam().exitFds)
        EXPECT_EQ(sleepMs, -1) << "the watch wakes the process while the game runs";
    else
        EXPECT_TRUE(sleepMs >= 0 && sleepMs <= 200) << sleepMs;

    // The game writes its file while it runs: nothing is saved again yet.
    dir.Write(".openarena/baseoa/q3config.cfg", kGameLine);
    EXPECT_FALSE(RunUntil([&] { return !windows->watch.Active(); }, 700));
    EXPECT_EQ(TTempDir::Read(cfg), kGameLine);

    // It quits, and writes the file once more just after.
    game.Stop();
    RunUntil([] { return false; }, 300);
    dir.Write(".openarena/baseoa/q3config.cfg", "// at quit\n" + kGameLine);
    const auto touched = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return !windows->watch.Active(); }, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - touched, std::chrono::milliseconds(900));
    const std::string after = TTempDir::Read(cfg);
    EXPECT_NE(after.find("seta name \"^1New\""), std::string::npos) << after;
    EXPECT_EQ(after.find("Old"), std::string::npos) << after;
    EXPECT_EQ(TTempDir::Read(cfg + ".bak"), "// at quit\n" + kGameLine);
    EXPECT_EQ(recorder.boxes.size(), 2u) << "the second save is silent";
}

TEST_F(GameWatchTest, CancelWritesNothing) {
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});
    TMessageRecorder recorder; // answers Cancel
    main->btnSaveCfg.clicked();
    EXPECT_EQ(recorder.boxes, std::vector<TRecordedBox>{kQuestion});
    EXPECT_EQ(TTempDir::Read(cfg), kGameLine);
    EXPECT_FALSE(windows->watch.Active());
}

TEST_F(GameWatchTest, NoQuestionForADedicatedServerOrAnotherUsersGame) {
    TStandIn server(dir.Path(), "ioq3ded");
    ASSERT_NE(server.pid(), 0);
    std::vector<const TStandIn*> standIns = {&server};
    std::unique_ptr<TStandIn> other;
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0) {
        other =
            std::make_unique<TStandIn>(dir.Path(), "openarena",
                                       std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534",
                                                                "--regid=65534", "--clear-groups"});
        ASSERT_NE(other->pid(), 0);
        standIns.push_back(other.get());
    }
    Consider(standIns);
    TMessageRecorder recorder;
    main->btnSaveCfg.clicked();
    EXPECT_EQ(recorder.boxes, std::vector<TRecordedBox>{kSaved});
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^1New\"\n");
    EXPECT_FALSE(windows->watch.Active());
}

TEST_F(GameWatchTest, ANewerSaveWhileWaitingIsTheOneSavedAgain) {
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});
    TMessageRecorder recorder;
    recorder.answers = {0};
    main->btnSaveCfg.clicked();
    game.Stop();
    // Saved again before the watch is done, with no game running: no question.
    model.SetPlayerName("^2Newer");
    main->btnSaveCfg.clicked();
    EXPECT_EQ(recorder.boxes, (std::vector<TRecordedBox>{kQuestion, kSaved, kSaved}));
    dir.Write(".openarena/baseoa/q3config.cfg", kGameLine);
    ASSERT_TRUE(RunUntil([&] { return !windows->watch.Active(); }, 5000));
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^2Newer\"\n");
}

// A batch started within the quiet second after the game quit, whose summary box stays open
// (its loop running) past that second: the file ends with the batch's name, the newest.
TEST_F(GameWatchTest, ABatchInTheQuietSecondKeepsTheNewestName) {
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});
    {
        TMessageRecorder recorder;
        recorder.answers = {0};
        main->btnSaveCfg.clicked();
    }
    game.Stop();
    dir.Write(".openarena/baseoa/q3config.cfg", kGameLine); // the game's write at quit
    RunUntil([] { return false; }, 300);
    ASSERT_TRUE(windows->watch.Active());
    std::vector<std::string> captions;
    const TMessagePresenter previous = SetMessagePresenter(
        [&](const std::string& caption, const std::string&, TMsgKind, const TStringList& buttons) {
            captions.push_back(caption);
            if (caption == "Success") // the box's own loop, while the player reads it
                RunUntil([&] { return !windows->watch.Active(); }, 3000);
            return buttons.size() > 1 ? 0 : static_cast<int>(buttons.size()) - 1;
        });
    dir.Write(".openarena/modA/q3config.cfg", kGameLine);
    model.SetPlayerName("^2Newer");
    TfrmModSelect window(model, windows->watch);
    model.SetModList({"baseoa", "modA"});
    uitest::ShowAndWait(window);
    window.btnSaveClick();
    SetMessagePresenter(previous);
    EXPECT_EQ(captions, (std::vector<std::string>{"Success"}));
    EXPECT_FALSE(windows->watch.Active());
    EXPECT_EQ(TTempDir::Read(cfg), "seta name \"^2Newer\"\n");
    EXPECT_EQ(TTempDir::Read(dir / ".openarena/modA/q3config.cfg"), "seta name \"^2Newer\"\n");
}

TEST_F(GameWatchTest, SaveSelectAsksBeforeTheBatchAndSavesEveryModAgain) {
    const std::string modA = dir.Write(".openarena/modA/q3config.cfg", kGameLine);
    const std::string modB = dir.Write(".openarena/modB/q3config.cfg", kGameLine);
    TfrmModSelect window(model, windows->watch);
    ShowWithModsTicked(window);
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});

    TMessageRecorder recorder; // Cancel: nothing written, the window stays for a later Save
    window.btnSaveClick();
    EXPECT_EQ(recorder.boxes, std::vector<TRecordedBox>{kQuestion});
    EXPECT_TRUE(window.get_visible());
    EXPECT_EQ(TTempDir::Read(modA), kGameLine);

    recorder.answers = {0};
    window.btnSaveClick();
    EXPECT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(recorder.boxes.back().text, "All config files saved successfully.");
    EXPECT_FALSE(window.get_visible());
    game.Stop();
    for (const char* mod : {"modA", "modB"})
        dir.Write(std::string(".openarena/") + mod + "/q3config.cfg", kGameLine);
    ASSERT_TRUE(RunUntil([&] { return !windows->watch.Active(); }, 5000));
    EXPECT_EQ(TTempDir::Read(modA), "seta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(modB), "seta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(cfg), kGameLine) << "baseoa was not ticked";
    EXPECT_EQ(recorder.boxes.size(), 3u);
}

// A mod whose config links to another's: the file is saved again once after the game has quit,
// so its backup is what the game wrote at quit, not the first of two saves again.
TEST_F(GameWatchTest, AFileTwoModsShareIsSavedAgainOnce) {
    const std::string modA = dir.Write(".openarena/modA/q3config.cfg", kGameLine);
    std::filesystem::create_directories(dir / ".openarena/modB");
    std::filesystem::create_symlink("../modA/q3config.cfg", dir / ".openarena/modB/q3config.cfg");
    TfrmModSelect window(model, windows->watch);
    ShowWithModsTicked(window);
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});
    TMessageRecorder recorder;
    recorder.answers = {0};
    window.btnSaveClick();
    game.Stop();
    dir.Write(".openarena/modA/q3config.cfg", "// at quit\n" + kGameLine);
    ASSERT_TRUE(RunUntil([&] { return !windows->watch.Active(); }, 5000));
    EXPECT_EQ(TTempDir::Read(modA), "// at quit\nseta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(modA + ".bak"), "// at quit\n" + kGameLine);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".openarena/modB/q3config.cfg"));
}

// The second save failing opens its box from the main loop; the preview behind it goes on showing
// the name in the box, not the one being saved again.
TEST_F(GameWatchTest, PreviewKeepsTheBoxsNameWhileTheSecondSavesErrorIsOpen) {
    uitest::ShowAndWait(*main);
    main->edName.SetText("^1New");
    TStandIn game(dir.Path(), "openarena");
    Consider({&game});
    TMessageRecorder recorder;
    recorder.answers = {0};
    main->btnSaveCfg.clicked();
    ASSERT_TRUE(windows->watch.Active());
    main->edName.SetText("^2Box");
    const TImage boxName = uitest::ScreenPixels(main->shpPrv);

    // A folder in the file's place makes the second save fail at its first read.
    ASSERT_EQ(::unlink(cfg.c_str()), 0);
    ASSERT_EQ(::mkdir(cfg.c_str(), 0755), 0);
    std::vector<std::string> errors;
    bool previewKept = false;
    const TMessagePresenter previous = SetMessagePresenter(
        [&](const std::string&, const std::string& text, TMsgKind, const TStringList&) {
            errors.push_back(text);
            previewKept = uitest::ScreenPixels(main->shpPrv).pixels == boxName.pixels;
            return 0;
        });
    game.Stop();
    const bool ended = RunUntil([&] { return !windows->watch.Active(); }, 5000);
    SetMessagePresenter(previous);
    ASSERT_TRUE(ended);
    ASSERT_EQ(errors, (std::vector<std::string>{
                          " The config file could not be read.No changes were made."}));
    EXPECT_TRUE(previewKept);
    EXPECT_EQ(model.PlayerName(), "^2Box");
}

} // namespace
