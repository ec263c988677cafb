// A stored name at and past what the GTK entry can hold: what fits is shown whole, what does not
// stays out of the box with a warning; without one, the game's name. Needs an X display and a
// temp folder.
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "support/MessageRecorder.hpp"
#include "support/TempDir.hpp"
#include "ui/CaseName.hpp"
#include "ui/UiTest.hpp"

#include <optional>

namespace {

struct TStoredCase {
    const char* what;
    std::string stored;
    std::size_t shown; // the bytes it takes in the box
    friend void PrintTo(const TStoredCase& c, std::ostream* os) { *os << c.what; }
};

// A byte that is not UTF-8 takes four bytes in the box, and so does a control code.
const TStoredCase kCases[] = {
    {"ASCII at the limit", std::string(65534, 'a'), 65534},
    {"ASCII one past", std::string(65535, 'a'), 65535},
    {"non UTF-8 x 16383", std::string(16383, '\xff'), 65532},
    {"non UTF-8 x 16384", std::string(16384, '\xff'), 65536},
    {"control code at the limit", std::string(65530, 'a') + "\x01", 65534},
    {"control code one past", std::string(65531, 'a') + "\x01", 65535},
    {"a megabyte", std::string(1 << 20, 'x'), 1 << 20},
};

class StoredNameTest : public testing::TestWithParam<TStoredCase> {
  protected:
    void SetUp() override { UITEST_NEED_DISPLAY(); }
};

TEST_P(StoredNameTest, IsShownWholeOrNotAtAll) {
    const TStoredCase& c = GetParam();
    ASSERT_EQ(TEdit::DisplaySize(c.stored), c.shown);
    TModel model;
    TSettings settings(model);
    std::optional<TWindows> windows;
    windows.emplace(model, uitest::NoGames());
    TTempDir dir;
    model.SetOAConfigFile(dir.Write(".openarena/baseoa/q3config.cfg", "seta name \"FromGame\"\n"));
    model.ReadNameFromConfig();
    model.SetIniPath("/settings/marlix.ini");
    TMessageRecorder boxes;
    ShowSavedName(settings, model, windows->main, {c.stored, true});
    if (c.shown <= TEdit::kMaxDisplayBytes) {
        EXPECT_EQ(windows->main.edName.Text(), c.stored);
        EXPECT_EQ(model.PlayerName(), c.stored);
        EXPECT_TRUE(boxes.boxes.empty());
    } else {
        EXPECT_EQ(windows->main.edName.Text(), "");
        EXPECT_EQ(model.PlayerName(), "FromGame");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, TMsgKind::Warning);
        EXPECT_NE(boxes.boxes[0].text.find("takes " + std::to_string(c.shown) +
                                           " bytes in the name box, which holds 65534"),
                  std::string::npos)
            << boxes.boxes[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, StoredNameTest, testing::ValuesIn(kCases), TCaseName());

// Without a stored name the box starts with the name the game has, an empty one too (the game
// starts so, and servers show it as Nameless); only where no config gives one does it show
// "player".
TEST(FirstStartName, TheBoxShowsTheGamesNameEvenWhenEmpty) {
    UITEST_NEED_DISPLAY();
    TTempDir dir;
    dir.Write(".openarena/baseoa/autoexec.cfg", "seta name \"\"\n");
    const struct {
        const char* what;
        std::string config;
        const char* box;
    } cases[] = {
        {"autoexec.cfg sets an empty name",
         dir.Write(".openarena/baseoa/q3config.cfg", "seta name \"SetaName\"\n"), ""},
        {"no config file", dir / ".openarena/other/missing/q3config.cfg", "player"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TModel model;
        TSettings settings(model);
        std::optional<TWindows> windows;
        windows.emplace(model, uitest::NoGames());
        model.SetOAConfigFile(c.config);
        model.ReadNameFromConfig();
        ShowSavedName(settings, model, windows->main, {});
        EXPECT_EQ(windows->main.edName.Text(), c.box);
    }
}

} // namespace
