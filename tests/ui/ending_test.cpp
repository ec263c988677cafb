// The end of the run in the middle of a batch save, in process: a real SIGTERM while a real box
// of the batch is open (the "create it?" question at the fifth of ten mods, or the summary) or
// between two files. A question gets its change-nothing answer, the batch stops before the next
// file, and standard error says what was saved and what was not.
// Needs an X display (./test runs ctest under Xvfb) and a temporary game folder.
#include "app/Ending.hpp"
#include "common/MessageBoxes.hpp"
#include "model/Model.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/MessageBox.hpp"

#include <csignal>
#include <cstdio>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kOld = "seta name \"Old\"\n";
const char* const kOlder = "seta name \"Older\"\n";
const char* const kNew = "seta name \"^1New\"\n";

struct TMidBatchCase {
    const char* what;
    int progressAfterMs; // 0: the progress window is up before the box; else it never shows
    int missing;         // the mod without a config file, asked about; 0: none, the summary shows
};

class EndingMidBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        for (int i = 1; i <= 10; ++i) {
            char mod[8];
            std::snprintf(mod, sizeof mod, "m%02d", i);
            mods.push_back(mod);
            game.Write(Cfg(mod), kOld);
            game.Write(Cfg(mod) + ".bak", kOlder);
        }
        model.SetOAConfigFile(game / Cfg("m01"));
        model.SetModList(mods);
        model.SetPlayerName("^1New");
    }
    static std::string Cfg(const std::string& mod) { return ".openarena/" + mod + "/q3config.cfg"; }
    std::string Read(const std::string& mod, const char* suffix = "") {
        return TTempDir::Read(game / Cfg(mod) + suffix);
    }

    TTempDir game;
    TStringList mods;
    TModel model;
    TGameWatch watch{uitest::NoGames()};
};

class EndingAtABox : public EndingMidBatch, public ::testing::WithParamInterface<TMidBatchCase> {};

TEST_P(EndingAtABox, SigtermAtAnOpenBoxStopsTheBatchBeforeItsNextFile) {
    const int missing = GetParam().missing;
    if (missing)
        std::remove((game / Cfg(mods[missing - 1])).c_str());
    TForm main("frmMain", "Marlix", 200, 100, TBorder::Fixed);
    main.show();
    TfrmModSelect window(model, watch);
    window.BatchProgressAfterMs = GetParam().progressAfterMs;
    int finished = 0;
    TEnding ending(main, model, [&finished] { ++finished; });
    std::vector<std::string> asked;
    bool signalled = false;
    const TMessagePresenter previous =
        SetMessagePresenter([&](const std::string& caption, const std::string& text, TMsgKind kind,
                                const TStringList& buttons) {
            asked.push_back(caption);
            // The desktop ends the session while the player looks at the box.
            Glib::signal_timeout().connect_once(
                [&signalled] {
                    signalled = true;
                    std::raise(SIGTERM);
                },
                50);
            return PresentMessageBox(caption, text, kind, buttons);
        });
    testing::internal::CaptureStderr();
    const bool ended = uitest::LoopEnds(
        window, [&window] { window.ShowModal(); }, [&window] { window.btnSave.clicked(); });
    ending.Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    SetMessagePresenter(previous);

    ASSERT_TRUE(signalled);
    EXPECT_TRUE(ended);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(asked, std::vector<std::string>{missing ? "OA Config File" : "Success"});
    const int saved = missing ? missing - 1 : 10;
    std::string lines;
    for (int i = 1; i <= 10; ++i) {
        const std::string& mod = mods[i - 1];
        EXPECT_EQ(Read(mod), i <= saved ? kNew : i == missing ? "" : kOld) << mod;
        EXPECT_EQ(Read(mod, ".bak"), i <= saved ? kOld : kOlder) << mod;
        lines += std::string("marlix: ") + (i <= saved ? "saved: " : "not saved: ") + game.Path() +
                 "/" + Cfg(mod) + "\n";
    }
    EXPECT_EQ(err, std::string("marlix: the run ended ") +
                       (missing ? "during a save of the name (saved: 4, not saved: 6):\n"
                                : "before the outcome of a save of the name was seen (saved: 10, "
                                  "not saved: 0):\n") +
                       lines);
}

// The signal comes while the progress window answers between two files: the file it was about
// to save and every one after it are left as they were. (GLib hands a signal to the main loop
// from a thread of its own; the player here waits for that, as a save in between would.)
TEST_F(EndingMidBatch, SigtermBetweenTwoFilesStopsBeforeTheNext) {
    TForm main("frmMain", "Marlix", 200, 100, TBorder::Fixed);
    main.show();
    TfrmModSelect window(model, watch);
    window.BatchProgressAfterMs = 60000; // its window never shows, which once kept the batch going
    TEnding ending(main, model, [] {});
    std::size_t done = 0;
    sigc::connection desktop = Glib::signal_idle().connect([&] {
        if (window.batchProgress.Done() < 3)
            return true;
        done = window.batchProgress.Done();
        std::raise(SIGTERM);
        while (!model.Ending())
            g_main_context_iteration(nullptr, TRUE);
        return false;
    });
    testing::internal::CaptureStderr();
    const bool ended = uitest::LoopEnds(
        window, [&window] { window.ShowModal(); }, [&window] { window.btnSave.clicked(); });
    ending.Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    desktop.disconnect();

    ASSERT_EQ(done, 3u);
    EXPECT_TRUE(ended);
    std::string lines;
    for (std::size_t i = 0; i < mods.size(); ++i) {
        EXPECT_EQ(Read(mods[i]), i < done ? kNew : kOld) << mods[i];
        lines += std::string("marlix: ") + (i < done ? "saved: " : "not saved: ") + game.Path() +
                 "/" + Cfg(mods[i]) + "\n";
    }
    EXPECT_EQ(err, "marlix: the run ended during a save of the name (saved: 3, not saved: 7):\n" +
                       lines);
}

INSTANTIATE_TEST_SUITE_P(Progress, EndingAtABox,
                         ::testing::Values(TMidBatchCase{"QuestionProgressShown", 0, 5},
                                           TMidBatchCase{"QuestionProgressNotYetShown", 60000, 5},
                                           TMidBatchCase{"Summary", 60000, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
