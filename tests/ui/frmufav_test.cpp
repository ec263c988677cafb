// The favourites window against real widgets: the list's current-row rule, Remove, Select,
// Cancel, the preview, the rows drawn in colour, and the list's round trip through the settings
// file. Needs an X display (./test runs ctest under Xvfb) and a temporary folder.
#include "common/uCommon.hpp"
#include "model/FavoritesFile.hpp"
#include "model/Model.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "platform/ByteText.hpp"
#include "platform/IniFile.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/Pixels.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/RowPixels.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/frmuFav.hpp"

#include <algorithm>
#include <climits>
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/settings.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class FavWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        model.SetGlyphs(uitest::WhiteSquareGlyphs());
        model.SetPlayerName("before");
        window = std::make_unique<TfrmFav>(model);
        window->sgNames.signal_selection().connect([this](int, int) { ++selectionEvents; });
    }
    void TearDown() override { window.reset(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int r = 1; r < window->sgNames.RowCount(); ++r)
            names.push_back(window->sgNames.Cell(r));
        return names;
    }

    // What a click on a row does inside the tree view: it moves GTK's cursor there.
    void UserSelects(int row) {
        Gtk::TreeModel::Path path;
        path.push_back(row - 1);
        window->sgNames.View().set_cursor(path);
    }

    // A key press and release sent through the X server to the focused tree view.
    void UserPresses(guint keyval) {
        uitest::ShowAndWait(*window);
        window->sgNames.View().grab_focus();
        uitest::SendFocusIn(*window);
        uitest::SendKey(*window, keyval);
        uitest::Drain();
    }

    // Number of panel pixels that are not the grey fill.
    int DrawnPixels() {
        TImage panel(441, 33);
        for (TBGRAPixel& p : panel.pixels)
            p = TBGRAPixel{72, 72, 72, 255};
        window->shpPrvPaint(panel);
        int drawn = 0;
        for (const TBGRAPixel& p : panel.pixels)
            drawn += p.red != 72 || p.green != 72 || p.blue != 72;
        return drawn;
    }

    TModel model;
    std::unique_ptr<TfrmFav> window;
    int selectionEvents = 0;
};

TEST_F(FavWindow, TitleRowAndColumnWidthFromCreation) {
    EXPECT_EQ(window->sgNames.RowCount(), 1);
    EXPECT_EQ(window->sgNames.Cell(0), "Favorite names");
    EXPECT_EQ(window->sgNames.Row(), 0);
    EXPECT_EQ(window->sgNames.ColWidth(), 436);
}

TEST_F(FavWindow, FirstNameBecomesCurrentAndLaterOnesDoNotMoveIt) {
    model.AddFavorite("A");
    EXPECT_EQ(window->sgNames.Row(), 1);
    model.AddFavorite("B");
    model.AddFavorite("A");
    EXPECT_EQ(window->sgNames.Row(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(selectionEvents, 0);
}

struct TRemoveCase {
    std::vector<std::string> names;
    int highlighted;
    std::vector<std::string> after;
    int rowAfter;
};

TEST_F(FavWindow, RemoveMovesTheLastRowIntoTheGap) {
    const TRemoveCase cases[] = {
        {{"A", "B", "C", "D"}, 2, {"A", "D", "C"}, 2},
        {{"A", "B", "C", "D"}, 1, {"D", "B", "C"}, 1},
        {{"A", "B", "C"}, 3, {"A", "B"}, 2},
        {{"A"}, 1, {}, 0},
        {{}, 0, {}, 0},
    };
    for (const TRemoveCase& c : cases) {
        window.reset();
        model.ClearFavorites();
        window = std::make_unique<TfrmFav>(model);
        window->sgNames.signal_selection().connect([this](int, int) { ++selectionEvents; });
        for (const std::string& name : c.names)
            model.AddFavorite(name);
        if (c.highlighted > 0)
            UserSelects(c.highlighted);
        selectionEvents = 0;
        TMessageRecorder recorder;
        window->btnRemoveClick();
        EXPECT_EQ(Names(), c.after) << "removing row " << c.highlighted;
        EXPECT_EQ(window->sgNames.Row(), c.rowAfter) << "removing row " << c.highlighted;
        EXPECT_EQ(selectionEvents, 0) << "removing is no move of the user's";
        EXPECT_TRUE(recorder.boxes.empty());
    }
}

TEST_F(FavWindow, OnlyTheUsersMovesRaiseTheSelectionEvent) {
    model.AddFavorite("A");
    model.AddFavorite("B");
    model.AddFavorite("C");
    UserPresses(GDK_Down);
    EXPECT_EQ(window->sgNames.Row(), 2);
    EXPECT_EQ(selectionEvents, 1);
    UserSelects(3);
    EXPECT_EQ(window->sgNames.Row(), 3);
    EXPECT_EQ(selectionEvents, 2);
    UserSelects(3);
    EXPECT_EQ(selectionEvents, 2) << "staying on the same row is no move";
    window->sgNames.SetRow(1);
    EXPECT_EQ(selectionEvents, 2) << "the program's own moves raise nothing";
}

TEST_F(FavWindow, PreviewDrawsTheCurrentRowOnly) {
    EXPECT_EQ(DrawnPixels(), 0);
    model.AddFavorite("^1Red");
    model.AddFavorite("^4LongerBlueName");
    const int first = DrawnPixels();
    EXPECT_GT(first, 0);
    UserSelects(2);
    EXPECT_GT(DrawnPixels(), first);
    window->btnRemoveClick();
    window->btnRemoveClick();
    EXPECT_EQ(DrawnPixels(), 0);
}

struct TRowPixels {
    int red = 0, blue = 0; // pixels of exactly the code colours ^1 and ^4
    TBGRAPixel background; // the cell's left end, where no glyph lies
};

TRowPixels RowPixels(TStringGrid& grid, int row) {
    const auto [shot, left, top, cell] = uitest::RowShot(grid.View(), row - 1);
    TRowPixels out;
    out.background = shot.At(left + 2, top + cell.get_height() / 2);
    for (int y = top; y < top + cell.get_height(); ++y)
        for (int x = left; x < left + cell.get_width(); ++x) {
            const TBGRAPixel p = shot.At(x, y);
            out.red += p.red == 255 && p.green == 0 && p.blue == 0;
            out.blue += p.red == 0 && p.green == 0 && p.blue == 255;
        }
    return out;
}

// The fixture's glyphs are opaque white squares, so each visible character is a 16 x 16 block
// of its colour on the row, and the highlight shows around the blocks.
TEST_F(FavWindow, RowsDrawTheirNamesInColourAndKeepTheHighlight) {
    model.AddFavorite("^1Red");
    model.AddFavorite("^4Blue");
    uitest::ShowAndWait(*window);
    const TRowPixels first = RowPixels(window->sgNames, 1);
    const TRowPixels second = RowPixels(window->sgNames, 2);
    EXPECT_EQ(first.red, 3 * 16 * 16);
    EXPECT_EQ(first.blue, 0);
    EXPECT_EQ(second.blue, 4 * 16 * 16);
    EXPECT_EQ(second.red, 0);
    EXPECT_NE(first.background, second.background) << "the highlighted row looks like the other";

    UserSelects(2);
    uitest::Drain();
    const TRowPixels moved = RowPixels(window->sgNames, 1);
    EXPECT_EQ(moved.red, 3 * 16 * 16);
    EXPECT_EQ(moved.background, second.background);
    EXPECT_EQ(RowPixels(window->sgNames, 2).background, first.background);
}

// Every colour code on the list, with the desktop's font at its usual size and at 14 pt: the
// name's strokes are edged in black or white all round, so each colour stands out from what
// surrounds it, and the row holds the whole name.
TEST_F(FavWindow, EveryColourIsEdgedSoItStandsOutOnTheList) {
    uitest::AtUsualFontAnd14Pt([&](const char* font) {
        window.reset();
        model.ClearFavorites();
        window = std::make_unique<TfrmFav>(model);
        for (int code = 0; code <= 8; ++code)
            model.AddFavorite("^" + std::to_string(code) + "Ab");
        uitest::ShowAndWait(*window);
        for (int code = 0; code <= 8; ++code) {
            const TClr& k = ColorTable[code];
            const TBGRAPixel stroke{k.blue, k.green, k.red, 255};
            const TBGRAPixel edge = OutlineColour(stroke);
            const uitest::TEdgedBlock block =
                uitest::EdgedBlockOf(window->sgNames.View(), code, 0, stroke, edge);
            EXPECT_EQ(block.strokes, 2 * 16 * 16) << font << " ^" << code;
            EXPECT_TRUE(block.whole) << font << " ^" << code;
            EXPECT_EQ(block.ringOther, 0) << font << " ^" << code;
            EXPECT_GE(ContrastRatio(stroke, edge), 4.5) << code;
        }
    });
}

// The cell still holds the name as text, which screen readers and the accessibility tree read.
// The cell reads the name as a player says it, without its codes, and draws it with them.
TEST_F(FavWindow, RowsKeepTheNameAsText) {
    const std::string name = "^1Red^7Rocket";
    model.AddFavorite(name);
    Gtk::TreeViewColumn& column = *window->sgNames.View().get_column(0);
    auto* text = dynamic_cast<TPaintedTextCell*>(column.get_first_cell_renderer());
    ASSERT_NE(text, nullptr);
    Glib::RefPtr<Gtk::TreeModel> model = window->sgNames.View().get_model();
    column.cell_set_cell_data(model, model->children().begin(), false, false);
    EXPECT_EQ(DisplayToBytes(text->property_text().get_value()), "RedRocket");
    EXPECT_EQ(DisplayToBytes(text->property_drawn().get_value()), name);
    EXPECT_EQ(window->sgNames.Cell(1), name);
}

// The shown panel repaints the moment the user moves the highlight, before any event is handled.
TEST_F(FavWindow, ShownPreviewFollowsTheHighlightAtOnce) {
    model.AddFavorite("^1Red");
    model.AddFavorite("^4Blue");
    TImage painted;
    const auto paint = window->shpPrv.OnPaint;
    window->shpPrv.OnPaint = [&](TImage& canvas) {
        paint(canvas);
        painted = canvas;
    };
    uitest::ShowAndWait(*window);
    const auto count = [&](TBGRAPixel colour) {
        return std::count(painted.pixels.begin(), painted.pixels.end(), colour);
    };
    const TBGRAPixel red = Rgba(255, 0, 0, 255), blue = Rgba(0, 0, 255, 255);
    ASSERT_EQ(painted.width, 441);
    ASSERT_EQ(painted.height, 33);
    EXPECT_EQ(count(red), 3 * 16 * 16);
    EXPECT_EQ(count(blue), 0);
    UserSelects(2);
    EXPECT_EQ(count(red), 0);
    EXPECT_EQ(count(blue), 4 * 16 * 16);
    UserSelects(1);
    EXPECT_EQ(count(red), 3 * 16 * 16);
    EXPECT_EQ(count(blue), 0);
}

TEST_F(FavWindow, SelectSetsThePlayerNameAndCloses) {
    model.AddFavorite("^2Green");
    model.AddFavorite("^3Yellow");
    UserSelects(2);
    window->show();
    TMessageRecorder recorder;
    window->btnSelectClick();
    EXPECT_EQ(model.PlayerName(), "^3Yellow");
    EXPECT_FALSE(window->get_visible());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(FavWindow, SelectOnAnEmptyListWarnsAndStaysOpen) {
    window->show();
    TMessageRecorder recorder;
    window->btnSelectClick();
    EXPECT_EQ(recorder.boxes,
              (std::vector<TRecordedBox>{{"Error", "No name is selected.", TMsgKind::Warning}}));
    EXPECT_TRUE(window->get_visible());
    EXPECT_EQ(model.PlayerName(), "before");
}

// Shown modally twice, as the main window does: a removal before Cancel stays, and the list and
// its highlight are still there at the next showing.
TEST_F(FavWindow, CancelKeepsRemovalsAndTheStateLastsBetweenShowings) {
    for (const char* name : {"A", "B", "C"})
        model.AddFavorite(name);
    UserSelects(3);
    const auto showModal = [this] { window->ShowModal(); };
    EXPECT_TRUE(uitest::LoopEnds(*window, showModal, [&] {
        window->btnRemoveClick();
        window->btnCancel.clicked();
    }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(model.PlayerName(), "before");

    EXPECT_TRUE(uitest::LoopEnds(*window, showModal, [&] {
        EXPECT_EQ(window->sgNames.Row(), 2);
        window->btnSelect.clicked();
    }));
    EXPECT_EQ(model.PlayerName(), "B");
}

// The list has the focus as the window opens, so Delete removes the highlighted name at once.
TEST_F(FavWindow, TheListHasTheFocusAndDeleteRemovesTheHighlightedName) {
    for (const char* name : {"A", "B", "C", "D"})
        model.AddFavorite(name);
    UserSelects(2);
    bool listFocused = false;
    EXPECT_TRUE(uitest::LoopEnds(
        *window, [this] { window->ShowModal(); },
        [&] {
            uitest::Drain();
            listFocused = window->sgNames.View().is_focus();
            uitest::SendKey(*window, GDK_Delete);
            uitest::SendKey(*window, GDK_KP_Delete);
            window->btnCancel.clicked();
        }));
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(window->sgNames.Row(), 2);
}

TEST_F(FavWindow, NamesKeepTheirBytes) {
    const std::string name = "^1\xE9t\xE9\x7F\x01 \xC3\xA9";
    model.AddFavorite(name);
    EXPECT_EQ(window->sgNames.Cell(1), name);
    Gtk::TreeModel::Row row = *window->sgNames.View().get_model()->children().begin();
    Glib::ustring shown, read;
    row.get_value(1, shown); // what the row draws
    row.get_value(0, read);  // what a screen reader reads: without codes, glyphs by their shapes
    EXPECT_EQ(DisplayToBytes(shown), name);
    EXPECT_EQ(DisplayToBytes(read), "\xE9t\xE9, left arrow, thick frame top-left corner, \xC3\xA9");
    EXPECT_TRUE(shown.validate());
    EXPECT_TRUE(read.validate());
    window->btnSelectClick();
    EXPECT_EQ(model.PlayerName(), name);
}

struct TLoadCase {
    const char* file;
    std::vector<std::string> names;
};

TEST_F(FavWindow, LoadFavoritesReadsNumberedKeysUpToCount) {
    const TLoadCase cases[] = {
        {"[Favorites]\nCount=3\n1=^4Blue\n2=Frag^3Master\n3=x\n", {"^4Blue", "Frag^3Master", "x"}},
        {"[Favorites]\nCount=2\n1=a\n2=b\n3=not read\n", {"a", "b"}},
        {"[Favorites]\nCount=5\n1=a\n2=\n4=d\n", {"a", "d"}},
        {"[Favorites]\n3=c\nCount=4\n01=zero-padded\n1=a\n", {"a", "c"}},
        {"[favorites]\ncount=2\n2=b\n1=a\n", {"a", "b"}},
        {"[Favorites]\nCount=2147483647\n1=a\n7=g\n", {"a", "g"}},
        {"[Favorites]\nCount=-1\n1=a\n", {}},
        {"[Favorites]\nCount=two\n1=a\n", {}},
        {"[General]\nName=x\n", {}},
    };
    TTempDir dir;
    for (const TLoadCase& c : cases) {
        window.reset();
        model.ClearFavorites();
        window = std::make_unique<TfrmFav>(model);
        TIniFile ini(dir.Write("marlix.ini", c.file));
        LoadFavorites(ini, model);
        EXPECT_EQ(Names(), c.names) << c.file;
    }
}

TEST_F(FavWindow, SaveFavoritesWritesTheListInDisplayOrder) {
    TTempDir dir;
    const std::string path =
        dir.Write("marlix.ini", "[Favorites]\nCount=5\n1=a\n2=b\n3=c\n4=d\n5=e\n");
    for (const char* name : {"a", "b", "c", "d"})
        model.AddFavorite(name);
    UserSelects(2);
    window->btnRemoveClick();
    {
        TIniFile ini(path);
        SaveFavorites(model, ini);
        EXPECT_EQ(ini.Text(), "[Favorites]\nCount=3\n1=a\n2=d\n3=c\n4=d\n5=e\n");
    }
    while (window->sgNames.RowCount() > 1)
        window->btnRemoveClick();
    TIniFile ini(path);
    SaveFavorites(model, ini);
    EXPECT_EQ(ini.ReadString("Favorites", "Count", ""), "0");
}

// The settings are read before the window is first wanted: built later, it shows the list read
// and the name highlighted meanwhile.
TEST_F(FavWindow, AWindowBuiltLaterShowsTheListLoadedAndTheHighlight) {
    window.reset();
    TTempDir dir;
    TIniFile ini(dir.Write("marlix.ini", "[Favorites]\nCount=3\n1=a\n2=b\n3=c\n"));
    LoadFavorites(ini, model);
    ASSERT_TRUE(model.HighlightFavorite("b"));
    window = std::make_unique<TfrmFav>(model);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(window->sgNames.Row(), 2);
}

} // namespace
