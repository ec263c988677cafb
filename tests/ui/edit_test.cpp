// The name box as players type, paste and copy into it: symbols stay the bytes they are, line
// ends at the end of a paste go, a paste with a line break inside is refused with the status line
// saying why, and text copied out pastes back as the same bytes. Needs an X display and the glyph
// set in chars/ of the source tree.
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "platform/ByteText.hpp"
#include "ui/CaseName.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuMain.hpp"

#include <gtkmm/clipboard.h>
#include <optional>
#include <pango/pango-layout.h>
#include <string>

namespace {

using uitest::Drain;

class NameBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
        model.SetGlyphs(uitest::SourceGlyphs());
        model.SetPlayerName({});
        windows.emplace(model, uitest::NoGames());
        box = &windows->main.edName;
        uitest::ShowAndWait(windows->main);
    }

    // What an input method hands the box for one keystroke or a composed character.
    void Type(const std::string& text) {
        int at = box->get_position();
        box->insert_text(text, static_cast<int>(text.size()), at);
        box->set_position(at);
    }

    // Ctrl+V with text on the clipboard.
    void Paste(const std::string& text) {
        Gtk::Clipboard::get()->set_text(text);
        box->paste_clipboard();
        Drain();
    }

    std::string Status() { return windows->main.stStatus.Text(); }
    std::string Message() { return windows->main.stStatus.Message(); }

    TModel model;
    std::optional<TWindows> windows;
    TEdit* box = nullptr;
};

struct TSymbolCase {
    const char* what;
    std::string text;
    friend void PrintTo(const TSymbolCase& c, std::ostream* os) { *os << c.what; }
};

class NameBoxSymbols : public NameBoxTest, public ::testing::WithParamInterface<TSymbolCase> {};

// Each of these once turned into a control code: a carriage return, NUL, a line feed, DEL, 14.
TEST_P(NameBoxSymbols, TypedOrPastedSymbolsStayTheBytesTheyAre) {
    const std::string& text = GetParam().text;
    Type(text);
    EXPECT_EQ(model.PlayerName(), text);
    box->SetText("");
    Paste(text);
    EXPECT_EQ(model.PlayerName(), text);
    EXPECT_EQ(box->get_text().raw(), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameBoxSymbols,
                         ::testing::Values(TSymbolCase{"right triangle", "Pro\xE2\x96\xB6Gamer"},
                                           TSymbolCase{"bullet operator", "\xE2\x88\x99"},
                                           TSymbolCase{"lower block", "Pro\xE2\x96\x82Gamer"},
                                           TSymbolCase{"left arrow", "go\xE2\x86\x90"},
                                           TSymbolCase{"diamonds", "\xE2\x97\x86"
                                                                   "Ace\xE2\x97\x86"},
                                           TSymbolCase{"box drawing", "\xE2\x94\x8C\xE2\x94\x80"
                                                                      "\xE2\x94\x90"},
                                           // U+10FF41, in the stand-ins' range but none of them
                                           TSymbolCase{"a private-use character beside the "
                                                       "stand-ins",
                                                       "\xF4\x8F\xBD\x81"}),
                         TCaseName());

// A stored or game name with these characters shows them, not boxes of hex digits.
TEST_F(NameBoxTest, AStoredNameShowsItsSymbolsAsThemselves) {
    const std::string name = "go\xE2\x86\x90 \xE2\x97\x86"
                             "Ace\xE2\x97\x86";
    box->SetText(name);
    Drain();
    EXPECT_EQ(box->get_text().raw(), name);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(box->get_layout()->gobj()), 0);
}

struct TPasteCase {
    const char* what;
    std::string clipboard;
    std::string after; // the name afterwards, from "Old" with "ld" selected
    bool refused;
    friend void PrintTo(const TPasteCase& c, std::ostream* os) { *os << c.what; }
};

class NameBoxPaste : public NameBoxTest, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(NameBoxPaste, DropsTheLineEndAtTheEndAndRefusesOneInside) {
    const TPasteCase& c = GetParam();
    box->SetText("Old");
    box->select_region(1, 3);
    const std::string statusBefore = Status();
    Paste(c.clipboard);
    EXPECT_EQ(box->Text(), c.after);
    EXPECT_EQ(model.PlayerName(), c.after);
    if (c.refused) {
        EXPECT_EQ(Message(), "Not pasted: a name cannot hold a line break.");
        // The facts stay beside the message, and the next change takes the message away.
        EXPECT_NE(Status().find("of 35 bytes"), std::string::npos) << Status();
        Type("x");
        EXPECT_EQ(Message(), "");
    } else {
        EXPECT_NE(Status(), statusBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameBoxPaste,
    ::testing::Values(TPasteCase{"a line copied with its LF", "^1Ace\n", "O^1Ace", false},
                      TPasteCase{"a line copied with CR LF", "Ace\r\n", "OAce", false},
                      TPasteCase{"LF inside", "Pro\nGamer", "Old", true},
                      TPasteCase{"CR inside", "Pro\rGamer\r\n", "Old", true}),
    TCaseName());

TEST_F(NameBoxTest, APastedZeroCharacterIsRefused) {
    box->SetText("Old");
    Paste("a" + EscapeCharOf('\0'));
    EXPECT_EQ(box->Text(), "Old");
    EXPECT_EQ(Message(), "Not pasted: a name cannot hold the zero character.");
}

// GtkEntry keeps 65,534 bytes of text and drops the rest of a longer paste; the box refuses such a
// paste whole instead, and a paste that just fits goes in whole.
TEST_F(NameBoxTest, APasteTheBoxHasNoRoomForIsRefusedNotCut) {
    // "ld" of "Old" is selected and replaced: the box has room for 65,533 bytes.
    const struct {
        std::size_t pasted;
        bool refused;
    } cases[] = {{65533, false}, {65534, true}, {10'000'000, true}};
    for (const auto& c : cases) {
        box->SetText("Old");
        box->select_region(1, 3);
        Paste(std::string(c.pasted, 'x'));
        const std::string after = c.refused ? "Old" : "O" + std::string(c.pasted, 'x');
        // Sizes first: a failure does not print megabytes.
        EXPECT_EQ(box->Text().size(), after.size()) << c.pasted;
        EXPECT_TRUE(box->Text() == after) << c.pasted;
        EXPECT_TRUE(model.PlayerName() == after) << c.pasted;
        if (c.refused) {
            EXPECT_EQ(Message(), "Not inserted: the name box holds at most 65,534 bytes of text, "
                                 "and this does not fit.");
        }
    }
}

// A swatch's code or the map's character goes in whole, or not at all when the box has no room.
TEST_F(NameBoxTest, AColourCodeTheBoxHasNoRoomForIsRefusedNotCut) {
    const std::string full(65533, 'x');
    box->SetText(full);
    windows->main.InsertColorCode(1);
    EXPECT_EQ(box->Text().size(), full.size());
    EXPECT_TRUE(model.PlayerName() == full);
    EXPECT_EQ(Message(), "Not inserted: the name box holds at most 65,534 bytes of text, and this "
                         "does not fit.");
    windows->main.InsertChar('a'); // fits
    EXPECT_EQ(model.PlayerName().size(), full.size() + 1);
}

// Copying from the box and pasting back gives the same bytes: the game's low codes, letters,
// symbols and bytes that are not UTF-8 alike.
TEST_F(NameBoxTest, CopiedTextPastesBackAsTheSameBytes) {
    const std::string name = "^1\x01\x0E\x7F"
                             "caf\xE9 go\xE2\x86\x90\xE2\x97\x86";
    box->SetText(name);
    box->select_region(0, -1);
    box->copy_clipboard();
    Drain();
    box->SetText("");
    Paste(Gtk::Clipboard::get()->wait_for_text());
    EXPECT_EQ(model.PlayerName(), name);
}

// The character map's low codes reach the name as their bytes and show in the box as the
// characters that stand for them, which turn back into those bytes.
TEST_F(NameBoxTest, LowCodesFromTheMapShowAsTheirStandIns) {
    windows->main.InsertChar(14);
    windows->main.InsertChar(127);
    EXPECT_EQ(model.PlayerName(), "\x0E\x7F");
    EXPECT_EQ(box->get_text().raw(), EscapeCharOf(14) + EscapeCharOf(127));
}

// Marlix's own font draws every stand-in with the shape of the game's glyph, where the desktop's
// fonts would show boxes of hex digits.
TEST_F(NameBoxTest, EveryLowCodeShowsAsAGlyphNotAHexBox) {
    std::string codes;
    for (int code = 0; code < 32; ++code)
        codes += static_cast<char>(code);
    codes += '\x7F';
    box->SetText(codes);
    Drain();
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(box->get_layout()->gobj()), 0);
}

} // namespace
