// The main window from the keyboard: Ctrl+digits, Ctrl+S, undo and redo in the name box, and
// the character map's cursor. Needs an X display, the glyph set in chars/ of the source tree and
// a temporary folder.
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "names/Glyphs.hpp"
#include "support/MessageRecorder.hpp"
#include "support/TempDir.hpp"
#include "ui/CaseName.hpp"
#include "ui/UiTest.hpp"

#include <functional>
#include <optional>

namespace {

using uitest::Drain;

class MainKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
        model.SetGlyphs(uitest::SourceGlyphs());
        model.SetPlayerName({});
        model.SetOAConfigFile(temp.Write("baseoa/q3config.cfg", "seta name \"old\"\n"));
        windows.emplace(model, uitest::NoGames());
        main = &windows->main;
        uitest::ShowAndWait(*main);
    }

    void Key(guint keyval, guint state = 0) {
        uitest::SendKey(*main, keyval, state);
        Drain();
    }

    // Types text as the keyboard does, key by key, into the focused control.
    void Type(const std::string& text) {
        for (char c : text)
            Key(gdk_unicode_to_keyval(static_cast<unsigned char>(c)));
    }

    // Puts the map's cursor on its first cell, whatever cell it is on.
    void CursorHome() { Key(GDK_Home, GDK_CONTROL_MASK); }

    std::string Name() { return main->edName.Text(); }

    TModel model;
    TSettings settings{model};
    TTempDir temp;
    TMessageRecorder boxes;
    std::optional<TWindows> windows;
    TfrmMain* main = nullptr;
};

TEST_F(MainKeys, CtrlDigitsInsertTheirColourCodeAtTheCaret) {
    struct TCase {
        const char* what;
        bool focusOnButton;
        guint keyval, state;
        const char* name;
    };
    const TCase cases[] = {
        {"Ctrl+1", false, GDK_1, GDK_CONTROL_MASK, "ab^1cd"},
        {"Ctrl+0", false, GDK_0, GDK_CONTROL_MASK, "ab^0cd"},
        {"Ctrl+8 on the keypad", false, GDK_KP_8, GDK_CONTROL_MASK, "ab^8cd"},
        {"Ctrl+4 with the focus on a button", true, GDK_4, GDK_CONTROL_MASK, "ab^4cd"},
        {"Ctrl+9 is no colour", false, GDK_9, GDK_CONTROL_MASK, "abcd"},
        {"Ctrl+Alt+1 is another key", false, GDK_1, GDK_CONTROL_MASK | GDK_MOD1_MASK, "abcd"},
    };
    for (const TCase& c : cases) {
        main->edName.SetText("abcd");
        main->edName.SetCaret(2);
        if (c.focusOnButton)
            main->btnAbout.grab_focus();
        else
            main->edName.grab_focus();
        main->edName.SetCaret(2); // taking the focus selects the whole text
        Key(c.keyval, c.state);
        EXPECT_EQ(Name(), c.name) << c.what;
        EXPECT_EQ(model.PlayerName(), c.name) << c.what;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainKeys, CtrlSSavesToTheConfigFile) {
    main->edName.SetText("^1Red");
    main->btnClear.grab_focus();
    Key(GDK_s, GDK_CONTROL_MASK);
    EXPECT_EQ(TTempDir::Read(model.OAConfigFile()), "seta name \"^1Red\"\n");
    EXPECT_EQ(boxes.boxes, (std::vector<TRecordedBox>{
                               {"Success", "OpenArena configuration file saved successfully.",
                                TMsgKind::Information}}));
}

TEST_F(MainKeys, UndoAndRedoInTheNameBoxGoAWordOrAToolAtATime) {
    main->edName.grab_focus();
    Type("Red Fox");
    main->InsertColorCode(1); // a swatch
    Type("x");
    EXPECT_EQ(Name(), "Red Fox^1x");
    const char* const undone[] = {"Red Fox^1", "Red Fox", "Red ", ""};
    for (const char* expected : undone) {
        Key(GDK_z, GDK_CONTROL_MASK);
        EXPECT_EQ(Name(), expected);
        EXPECT_EQ(model.PlayerName(), expected) << "the change event follows an undo";
    }
    Key(GDK_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    Key(GDK_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(Name(), "Red Fox");
    EXPECT_EQ(main->edName.SelStart(), 7u) << "the caret ends after the redone word";

    // Clear, and a favourite picked in its window, are single steps too.
    main->btnClear.clicked();
    model.SetPlayerName("^4Fav");
    main->edName.SetText(model.PlayerName());
    Key(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(Name(), "");
    Key(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(Name(), "Red Fox");

    // The start-up name is where undoing stops.
    model.SetPlayerName("^2Saved");
    windows.emplace(model, uitest::NoGames());
    main = &windows->main;
    ShowSavedName(settings, model, *main, {"^2Saved", true});
    uitest::ShowAndWait(*main);
    main->edName.grab_focus();
    Key(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(Name(), "^2Saved");
}

TEST_F(MainKeys, TheCharacterMapTakesTheFocusLastAndInsertsWhatItsCursorIsOn) {
    main->edName.grab_focus();
    Key(GDK_Tab, GDK_SHIFT_MASK); // backwards from the first control: the map, the last
    ASSERT_TRUE(main->shpChars.is_focus());
    CursorHome();
    // Code 65, A: column 1 of row 4.
    for (guint k : {GDK_Down, GDK_Down, GDK_Down, GDK_Down, GDK_Right})
        Key(k);
    Key(GDK_Return);
    Key(GDK_Right);
    Key(GDK_space);
    Key(GDK_Up);
    Key(GDK_Up);
    Key(GDK_Up);
    Key(GDK_Up);
    Key(GDK_Up);
    Key(GDK_KP_Enter); // code 2, a frame piece
    EXPECT_EQ(Name(), "AB\x02");
    EXPECT_EQ(model.PlayerName(), "AB\x02");
    // Codes the name cannot hold insert nothing from the keyboard either.
    Key(GDK_Left);
    Key(GDK_Left);
    Key(GDK_Return);
    EXPECT_EQ(Name(), "AB\x02");
    EXPECT_EQ(main->edName.SelStart(), 3u) << "the caret stays after the last insertion";
    EXPECT_TRUE(main->shpChars.is_focus()) << "inserting leaves the focus on the map";
    // Escape still quits from the map.
    bool quit = false;
    main->signal_hide().connect([&] { quit = true; });
    Key(GDK_Escape);
    EXPECT_TRUE(quit);
}

TEST_F(MainKeys, TheMapsCursorStartsOnCodeOneAndWrapsAtTheRowEnds) {
    main->shpChars.grab_focus();
    EXPECT_EQ(main->shpChars.Cursor(), 1) << "the first code a name can hold";
    struct TMove {
        int from;
        guint keyval, state;
        int to;
    };
    const TMove moves[] = {
        {1, GDK_Left, 0, 0},
        {0, GDK_Left, 0, 0},
        {15, GDK_Right, 0, 16},
        {16, GDK_Left, 0, 15},
        {127, GDK_Right, 0, 127},
        {126, GDK_KP_Right, 0, 127},
        {20, GDK_Home, 0, 16},
        {20, GDK_End, 0, 31},
        {20, GDK_KP_End, 0, 31},
        {20, GDK_Home, GDK_CONTROL_MASK, 0},
        {20, GDK_End, GDK_CONTROL_MASK, 127},
        {5, GDK_Up, 0, 5},
        {120, GDK_Down, 0, 120},
        {20, GDK_Down, 0, 36},
    };
    for (const TMove& m : moves) {
        CursorHome();
        for (int i = 0; i < m.from; ++i)
            Key(GDK_Right);
        ASSERT_EQ(main->shpChars.Cursor(), m.from);
        Key(m.keyval, m.state);
        EXPECT_EQ(main->shpChars.Cursor(), m.to) << "from " << m.from << " key " << m.keyval;
    }
}

// A code the name cannot hold says why on the status line, until the name changes.
TEST_F(MainKeys, EnterOnACodeTheNameCannotHoldSaysWhyOnTheStatusLine) {
    const struct {
        int code;
        const char* said;
    } cases[] = {
        {0, "Code 0 is not inserted: it would cut the name's line in the config file short."},
        {10, "Code 10 is not inserted: it is a line break and would split the name's line in the "
             "config file."},
        {13, "Code 13 is not inserted: it is a line break and would split the name's line in the "
             "config file."},
    };
    main->edName.SetText("ab");
    for (const auto& c : cases) {
        main->shpChars.grab_focus();
        CursorHome();
        for (int i = 0; i < c.code; ++i)
            Key(GDK_Right);
        Key(GDK_Return);
        EXPECT_EQ(Name(), "ab");
        EXPECT_EQ(main->stStatus.Message(), c.said);
        // Beside the facts, not over them.
        EXPECT_EQ(main->stStatus.Text(), "2 of 35 bytes    Not saved yet: the game starts as old.");
        main->shpChars.MouseUp(1, 16 * (c.code % 16) + 3, 16 * (c.code / 16) + 3);
        EXPECT_EQ(main->stStatus.Message(), c.said) << "a click says the same";
        Key(GDK_Right);
        Key(GDK_Return);
        EXPECT_EQ(main->stStatus.Text(), "3 of 35 bytes    Not saved yet: the game starts as old.");
        main->edName.SetText("ab");
    }
}

// After Clear, a swatch or a click on the map the name box has the focus, with the caret after
// the change; Ctrl+Z and Ctrl+Shift+Z reach the box from any control.
TEST_F(MainKeys, InsertionsAndClearGiveTheFocusBackToTheNameBox) {
    const struct {
        const char* what;
        std::function<void()> act;
        const char* name;
        std::size_t caret;
    } cases[] = {
        {"swatch", [&] { uitest::SendButtonRelease(main->clr[3], 1, 5, 5); }, "ab^3cd", 4},
        {"map click", [&] { main->shpChars.MouseUp(1, 16 * 1 + 2, 16 * 4 + 2); }, "abAcd", 3},
        {"Clear", [&] { main->btnClear.clicked(); }, "", 0},
    };
    for (const auto& c : cases) {
        main->edName.SetText("abcd");
        main->edName.grab_focus();
        main->edName.SetCaret(2);
        main->btnAbout.grab_focus();
        c.act();
        Drain();
        EXPECT_TRUE(main->edName.is_focus()) << c.what;
        EXPECT_EQ(Name(), c.name) << c.what;
        EXPECT_EQ(main->edName.SelStart(), c.caret) << c.what;
        int start = 0, end = 0;
        EXPECT_FALSE(main->edName.get_selection_bounds(start, end)) << c.what << ": no selection";
        Type("x");
        EXPECT_EQ(main->edName.SelStart(), c.caret + 1) << c.what << ": typing goes on";

        main->btnAbout.grab_focus();
        Key(GDK_z, GDK_CONTROL_MASK);
        EXPECT_EQ(Name(), c.name) << c.what << ": undone from a button";
        Key(GDK_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
        EXPECT_FALSE(Name() == c.name) << c.what << ": redone from a button";
    }
}

// The swatches are one Tab stop between the name box and the buttons: the arrows walk the row,
// Enter and Space insert and leave the focus on the swatch, and Tab comes back to the swatch
// left last.
TEST_F(MainKeys, TheSwatchesAreOneTabStopTheArrowsWalk) {
    uitest::SendFocusIn(*main); // Tab leaves a button only in the window that has the focus
    main->edName.SetText("ab");
    main->edName.grab_focus();
    main->edName.SetCaret(2);
    Key(GDK_Tab);
    ASSERT_TRUE(main->clr[0].is_focus()) << "Tab from the name box reaches the first swatch";
    Key(GDK_Right);
    ASSERT_TRUE(main->clr[1].is_focus());
    Key(GDK_Return);
    EXPECT_EQ(Name(), "ab^1");
    EXPECT_TRUE(main->clr[1].is_focus()) << "Enter leaves the focus on the swatch";
    Key(GDK_End);
    EXPECT_TRUE(main->clr[8].is_focus());
    Key(GDK_Right);
    EXPECT_TRUE(main->clr[8].is_focus()) << "the row ends at its last swatch";
    Key(GDK_Left);
    Key(GDK_space);
    EXPECT_EQ(Name(), "ab^1^7");
    Key(GDK_Home);
    EXPECT_TRUE(main->clr[0].is_focus());
    Key(GDK_Left);
    EXPECT_TRUE(main->clr[0].is_focus());
    Key(GDK_Right);
    Key(GDK_Right); // ^2
    Key(GDK_Tab);
    EXPECT_TRUE(main->btnClear.is_focus()) << "one Tab leaves the row";
    Key(GDK_Tab, GDK_SHIFT_MASK);
    EXPECT_TRUE(main->clr[2].is_focus()) << "back to the swatch left last";
    Key(GDK_Tab, GDK_SHIFT_MASK);
    EXPECT_TRUE(main->edName.is_focus());
    EXPECT_EQ(main->edName.SelStart(), 6u) << "the caret stays after the last insertion";
}

// Tab, Shift+Tab or a click into the name box keep its caret and selection where they were: the
// next key goes on from there instead of replacing the whole name.
TEST_F(MainKeys, FocusIntoTheNameBoxKeepsItsCaretAndSelection) {
    uitest::SendFocusIn(*main);
    main->edName.SetText("abcd");
    main->edName.grab_focus();
    main->edName.SetCaret(2);
    Key(GDK_Tab); // to the swatches
    Key(GDK_Tab, GDK_SHIFT_MASK);
    ASSERT_TRUE(main->edName.is_focus());
    int start = 0, end = 0;
    EXPECT_FALSE(main->edName.get_selection_bounds(start, end)) << "no select-all";
    Type("x");
    EXPECT_EQ(Name(), "abxcd");

    main->edName.select_region(1, 3);
    main->btnAbout.grab_focus();
    main->edName.grab_focus();
    ASSERT_TRUE(main->edName.get_selection_bounds(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3)) << "the selection kept";
    Type("y");
    EXPECT_EQ(Name(), "aycd");
}

// An insertion from a swatch, Ctrl+digit or the map replaces the selection, as typing does, and
// is one step for Ctrl+Z.
TEST_F(MainKeys, AnInsertionReplacesTheSelectionAndOneUndoTakesItBack) {
    const struct {
        const char* what;
        bool select; // "bc"; a selection left in a box that loses the focus is anybody's to take
        std::function<void()> insert;
        const char* name;
    } cases[] = {
        {"Ctrl+1", true, [&] { Key(GDK_1, GDK_CONTROL_MASK); }, "a^1xd"},
        {"swatch click", true, [&] { uitest::SendButtonRelease(main->clr[3], 1, 5, 5); },
         "a^3xd"},
        {"map click", true, [&] { main->shpChars.MouseUp(1, 16 * 1 + 2, 16 * 4 + 2); }, "aAxd"},
        {"map Enter", false,
         [&] {
             main->shpChars.grab_focus();
             CursorHome();
             for (int i = 0; i < 66; ++i)
                 Key(GDK_Right);
             Key(GDK_Return);
             main->edName.grab_focus();
         },
         "abcdBx"},
    };
    for (const auto& c : cases) {
        main->edName.SetText("");
        main->edName.ClearUndo();
        main->edName.grab_focus();
        Type("abcd");
        // The selection is the X server's, which another program taking its own clears: it is
        // made with nothing pending and used at once.
        Drain();
        if (c.select)
            main->edName.select_region(1, 3);
        c.insert();
        Drain();
        main->edName.grab_focus();
        Type("x");
        EXPECT_EQ(Name(), c.name) << c.what;
        Key(GDK_z, GDK_CONTROL_MASK);
        std::string inserted = c.name;
        inserted.erase(inserted.find('x'), 1);
        EXPECT_EQ(Name(), inserted) << c.what << ": the typing undone";
        Key(GDK_z, GDK_CONTROL_MASK);
        EXPECT_EQ(Name(), "abcd") << c.what << ": one Ctrl+Z takes the insertion back";
    }
    // Ctrl+A, Ctrl+1 and typing: the whole name replaced. Both keys go in at once: a selection
    // is the X server's, which any other program taking its own clears.
    main->edName.SetText("Fox");
    main->edName.grab_focus();
    uitest::SendKey(*main, GDK_a, GDK_CONTROL_MASK);
    uitest::SendKey(*main, GDK_1, GDK_CONTROL_MASK);
    Drain();
    Type("R");
    EXPECT_EQ(Name(), "^1R");
}

TEST_F(MainKeys, TheMapsCursorShowsOnlyWhileTheMapHasTheFocus) {
    const TBGRAPixel cursor{0, 255, 255, 255};
    auto framed = [&] {
        const TImage shown = uitest::ScreenPixels(main->shpChars);
        int count = 0;
        for (const TBGRAPixel& p : shown.pixels)
            count += p == cursor;
        return count;
    };
    main->edName.grab_focus();
    Drain();
    EXPECT_EQ(framed(), 0);
    main->shpChars.grab_focus();
    CursorHome();
    Key(GDK_Right);
    Drain();
    const TImage shown = uitest::ScreenPixels(main->shpChars);
    // The frame of cell 1 (x 16..31, y 0..15), over the panel's own black outline.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shown.At(16 + i, 15), cursor) << i;
        EXPECT_EQ(shown.At(16, i), cursor) << i;
        EXPECT_EQ(shown.At(31, i), cursor) << i;
    }
    EXPECT_EQ(framed(), 4 * 16 - 4);
    main->edName.grab_focus();
    Drain();
    EXPECT_EQ(framed(), 0);
}

// The map's cursor belongs to its window: a new main window starts on code 1, wherever an earlier
// one left its cursor.
TEST_F(MainKeys, ANewWindowsMapCursorStartsOnItsFirstCode) {
    main->shpChars.grab_focus();
    Key(GDK_Right);
    Key(GDK_Right); // code 3
    windows.reset();
    windows.emplace(model, uitest::NoGames());
    main = &windows->main;
    uitest::ShowAndWait(*main);
    main->shpChars.grab_focus();
    Key(GDK_Return);
    EXPECT_EQ(Name(), "\x01");
}

} // namespace
