// The main window against real widgets: layout, preview pixels, inserting, every message box,
// Escape and how the saved name reaches the edit box at start-up. Needs an X display, the glyph set
// in chars/ of the source tree, and a temporary folder.
#include "app/Startup.hpp"
#include "common/uCommon.hpp"
#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "names/Glyphs.hpp"
#include "names/ServerName.hpp"
#include "platform/IniFile.hpp"
#include "support/MessageRecorder.hpp"
#include "support/Pixels.hpp"
#include "support/TempDir.hpp"
#include "ui/CaseName.hpp"
#include "ui/Layout.hpp"
#include "ui/Reports.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/CairoImage.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/settings.h>
#include <optional>
#include <sstream>

namespace {

using uitest::Drain;

// Reads in binary mode so that control bytes and line ends compare byte for byte. A file that
// can't be opened gives an empty string rather than an error, so a comparison with expected
// contents fails on its own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        // A failed ASSERT returns from SetUp before the windows are built, which leaves window
        // null; GoogleTest then skips the test body, so nothing dereferences it.
        ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
        model.SetGlyphs(uitest::SourceGlyphs());
        model.SetPlayerName({});
        model.SetOAConfigFile({});
        windows.emplace(model, uitest::NoGames());
        window = &windows->main;
    }

    // Needed before allocations, GDK windows or screen pixels are read, as these exist only once
    // the window is on the display.
    void ShowWindow() { uitest::ShowAndWait(*window); }

    // Types text into the edit box as the keyboard does: one insertion at the caret per character.
    void Type(const std::string& text) {
        // Goes byte by byte, so text must be ASCII: a multi-byte UTF-8 letter would be inserted in
        // broken pieces. insert_text moves at past the new character, and set_position then puts
        // the caret there, ready for the next one.
        for (char c : text) {
            int at = window->edName.get_position();
            window->edName.insert_text(std::string(1, c), 1, at);
            window->edName.set_position(at);
        }
    }

    // A new set of windows over the model; the favourites went with the old one's.
    void Restart() {
        windows.reset();
        model.ClearFavorites();
        windows.emplace(model, uitest::NoGames());
        window = &windows->main;
    }
    void LoadSettings() {
        const TSettingsLoad loaded = settings.Load();
        saved = loaded.saved;
        ReportSettingsLoad(model.IniPath(), loaded.error);
    }
    void SaveSettings() { ReportSettingsSave(settings.Save()); }
    void ShowSavedName(const TStoredName& name) { ::ShowSavedName(settings, model, *window, name); }

    TModel model;
    TSettings settings{model};
    TStoredName saved; // the name the last LoadSettings read
    std::optional<TWindows> windows;
    // Points into windows and owns nothing. Whoever emplaces windows again must set it again, as
    // Restart does.
    TfrmMain* window = nullptr;
};

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem) {
    ShowWindow();
    EXPECT_EQ(window->get_title(), "Marlix");
    EXPECT_FALSE(window->get_resizable());
    const Gtk::Allocation client = window->ClientArea().get_allocation();
    EXPECT_EQ(client.get_width(), 440);
    EXPECT_EQ(client.get_height(), 342);
    std::vector<int> iconSizes;
    for (const Glib::RefPtr<Gdk::Pixbuf>& icon : window->get_icon_list()) {
        EXPECT_EQ(icon->get_width(), icon->get_height());
        iconSizes.push_back(icon->get_width());
    }
    EXPECT_EQ(iconSizes, (std::vector<int>{48, 32, 16}));
    int x = 0, y = 0;
    window->get_position(x, y);
    EXPECT_EQ(x, (window->get_screen()->get_width() - 440) / 2);
    const int statusHeight = window->stStatus.get_allocation().get_height();
    EXPECT_EQ(y, (window->get_screen()->get_height() - 342 - statusHeight) / 2);

    uitest::ExpectLayout(*window,
                         {
                             {"lblEnterName", "Enter your name below", 7, 8, 137, 17, 16, true},
                             {"edName", nullptr, 8, 32, 424, 24, 16},
                             {"clr0", nullptr, 8, 64, 40, 30, 0},
                             {"clr1", nullptr, 57, 64, 40, 30, 0},
                             {"clr2", nullptr, 105, 64, 40, 30, 0},
                             {"clr3", nullptr, 153, 64, 40, 30, 0},
                             {"clr4", nullptr, 201, 64, 40, 30, 0},
                             {"clr5", nullptr, 249, 64, 40, 30, 0},
                             {"clr6", nullptr, 297, 64, 40, 30, 0},
                             {"clr7", nullptr, 345, 64, 40, 30, 0},
                             {"clr8", nullptr, 392, 64, 40, 30, 0},
                             {"shpPrv", nullptr, 7, 96, 424, 40, 0},
                             {"shpChars", nullptr, 7, 144, 256, 128, 0},
                             {"btnClear", "Clear", 273, 144, 160, 32, 16},
                             {"btnSaveCfg", "Save to Config", 274, 176, 160, 32, 16},
                             {"btnSaveSel", "Save Select", 274, 208, 160, 32, 16},
                             {"btnAbout", "About", 274, 240, 160, 32, 16},
                             {"btnName", "Config", 273, 272, 160, 32, 16},
                             {"btnQuit", "Quit", 273, 304, 160, 32, 16},
                             {"btnAddToFav", "Add to Fav", 7, 304, 124, 32, 16},
                             {"btnFav", "Favorites", 136, 304, 124, 32, 16},
                         });
    // The label grows to its caption rather than cut it off; it still starts where it should.
    const Gtk::Allocation label = window->lblEnterName.get_allocation();
    EXPECT_EQ(label.get_x(), 7);
    EXPECT_EQ(label.get_y(), 8);
    EXPECT_GE(label.get_width(), 137);
    EXPECT_EQ(label.get_height(), 17);

    // The status line runs along the bottom, below the client area, which keeps its size.
    int width = 0, height = 0;
    window->get_size(width, height);
    EXPECT_EQ(width, 440);
    EXPECT_EQ(height, 342 + statusHeight);
    const Gtk::Allocation status = window->stStatus.get_allocation();
    EXPECT_EQ(status.get_x(), 0);
    EXPECT_EQ(status.get_y(), 342);
    EXPECT_EQ(status.get_width(), 440);
    EXPECT_EQ(status.get_height(), statusHeight);
    EXPECT_EQ(client.get_x(), 0);
    EXPECT_EQ(client.get_y(), 0);
}

TEST_F(MainWindowTest, TabOrderAndCursorsAndAccessibleNames) {
    ShowWindow();
    std::vector<std::string> chain;
    for (Gtk::Widget* w : window->ClientArea().get_focus_chain()) {
        chain.push_back(w->get_name());
    }
    // The swatches are one stop, at the first one until another had the focus; the character
    // map, which the keyboard can use too, comes last.
    const std::vector<std::string> expected = {
        "edName", "clr0",        "btnClear",   "btnQuit",    "btnAbout", "btnName",
        "btnFav", "btnAddToFav", "btnSaveSel", "btnSaveCfg", "shpChars"};
    EXPECT_EQ(chain, expected);
    for (GdkWindow* pointed :
         {window->clr[0].EventWindow()->gobj(), window->clr[8].EventWindow()->gobj(),
          window->shpChars.get_window()->gobj()}) {
        GdkCursor* cursor = gdk_window_get_cursor(pointed);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(gdk_cursor_get_cursor_type(cursor), GDK_HAND2);
    }
    EXPECT_EQ(gdk_window_get_cursor(window->shpPrv.get_window()->gobj()), nullptr);
    for (Gtk::Widget* control : window->ClientArea().get_children()) {
        EXPECT_FALSE(control->get_accessible()->get_name().empty()) << control->get_name();
    }
    EXPECT_EQ(window->clr[1].get_accessible()->get_name(), "Red ^1");
    EXPECT_EQ(window->btnSaveCfg.get_accessible()->get_name(), "Save to Config");
    for (Gtk::Button* b : {&static_cast<Gtk::Button&>(window->btnClear),
                           &static_cast<Gtk::Button&>(window->btnFav)}) {
        EXPECT_FALSE(b->has_default()) << b->get_name();
    }
}

// The codes a name cannot hold (0, 10 and 13) are drawn dimmed, at a third of their brightness;
// the others as their glyphs are.
TEST_F(MainWindowTest, TheMapDimsTheCodesThatInsertNothing) {
    ShowWindow();
    const TImage shown = uitest::ScreenPixels(window->shpChars);
    const TGlyphSet& glyphs = model.Glyphs();
    for (int code : {0, 1, 10, 11, 13, 65}) {
        const bool dimmed = code == 0 || code == 10 || code == 13;
        int brightest = 0, expected = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const TBGRAPixel& p = shown.At(code % 16 * 16 + x, code / 16 * 16 + y);
                brightest = std::max<int>(brightest, p.green);
                const TBGRAPixel& g = glyphs[static_cast<std::size_t>(code)].At(x, y);
                expected = std::max<int>(expected, g.green * g.alpha / 255);
            }
        ASSERT_GT(expected, 200) << code << ": the glyph has white in it";
        if (dimmed)
            EXPECT_NEAR(brightest, expected / 3, 2) << code;
        else
            EXPECT_GE(brightest, expected - 2) << code;
    }
}

TEST_F(MainWindowTest, BitmapButtonsShowA16PixelGlyphLeftOfTheCaption) {
    ShowWindow();
    for (TBitBtn* b :
         {&window->btnClear, &window->btnSaveCfg, &window->btnSaveSel, &window->btnAbout,
          &window->btnName, &window->btnQuit, &window->btnAddToFav, &window->btnFav}) {
        Glib::RefPtr<Gdk::Pixbuf> glyph = b->Glyph();
        ASSERT_TRUE(glyph) << b->get_name();
        EXPECT_EQ(glyph->get_width(), 16) << b->get_name();
        EXPECT_EQ(glyph->get_height(), 16) << b->get_name();
    }
    // Both save buttons show the same picture.
    EXPECT_EQ(window->btnSaveCfg.Glyph(), window->btnSaveSel.Glyph());
    // RefPtr compares by object, not by pixels. The check above therefore asks for one shared
    // Pixbuf, and two equal copies would fail it; this one asks for a different object.
    EXPECT_NE(window->btnClear.Glyph(), window->btnSaveCfg.Glyph());
}

// A desktop icon theme that has an icon for every stock item the buttons once showed, each one
// plain red: the buttons keep their own pictures.
TEST_F(MainWindowTest, ButtonPicturesStayTheirOwnUnderAnyIconTheme) {
    // Builds a complete icon theme on disk: an index naming one fixed 16-pixel directory, then one
    // PNG for each icon name. GTK ignores a directory that the index does not list.
    TTempDir dir;
    dir.Write("icons/Red/index.theme", "[Icon Theme]\nName=Red\nDirectories=16x16/actions\n\n"
                                       "[16x16/actions]\nSize=16\nType=Fixed\n");
    Glib::RefPtr<Gdk::Pixbuf> red = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16);
    // The fill value is RGBA, so 0xff0000ff is opaque red, the very pixel counted at the end.
    red->fill(0xff0000ff);
    // Writing the index made icons/Red but not the folder below it, and save does not create
    // folders.
    std::filesystem::create_directories(dir / "icons/Red/16x16/actions");
    for (const char* name :
         {"edit-clear", "gtk-clear", "document-save", "gtk-save", "dialog-information",
          "gtk-dialog-info", "preferences-desktop", "preferences-system", "gtk-preferences",
          "application-exit", "gtk-quit", "list-add", "gtk-add", "list-remove", "gtk-remove"})
        red->save(dir / (std::string("icons/Red/16x16/actions/") + name + ".png"), "png");
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    gtk_icon_theme_prepend_search_path(theme, (dir / "icons").c_str());
    const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    // The theme name is a setting of the whole process, so it is kept here and put back at the
    // end; later tests in the same program would otherwise run with the red icons.
    const Glib::ustring before = settings->property_gtk_icon_theme_name();
    settings->property_gtk_icon_theme_name() = "Red";
    // Without this the test could pass for the wrong reason: if the theme were not found, no
    // button could turn red whatever it did.
    ASSERT_TRUE(gtk_icon_theme_has_icon(theme, "document-save")) << "the theme is in use";
    // The buttons have to be built anew under the red theme, or they would merely show what they
    // loaded before it. The Favorites window is built after the switch as well.
    Restart();

    TfrmFav& fav = windows->dialogs.Fav();
    for (TBitBtn* b : {&window->btnClear, &window->btnSaveCfg, &window->btnAbout, &window->btnName,
                       &window->btnQuit, &window->btnAddToFav, &fav.btnRemove, &fav.btnCancel}) {
        ASSERT_TRUE(b->Glyph()) << b->get_name();
        const TImage glyph = PixbufToImage(b->Glyph());
        // A button that took its icon from the theme would show 256 red pixels, 16 x 16. The count
        // must be exactly 0, so the buttons' own pictures may not contain pure opaque red either.
        EXPECT_EQ(std::count(glyph.pixels.begin(), glyph.pixels.end(), Rgba(255, 0, 0, 255)), 0)
            << b->get_name();
    }
    settings->property_gtk_icon_theme_name() = before;
}

// n is both the digit of the colour code and the index into clr. The colours are in red, green,
// blue order, unlike TBGRAPixel.
struct TSwatchColour {
    int n;
    std::uint8_t red, green, blue;
};

TEST_F(MainWindowTest, SwatchesShowTheirColoursInsideABlackOutline) {
    ShowWindow();
    const TSwatchColour swatches[] = {{0, 0, 0, 0},     {1, 255, 0, 0},     {2, 0, 128, 0},
                                      {3, 255, 255, 0}, {4, 0, 0, 255},     {5, 0, 255, 255},
                                      {6, 255, 0, 255}, {7, 255, 255, 255}, {8, 255, 160, 0}};
    for (const TSwatchColour& s : swatches) {
        const TImage shown = uitest::ScreenPixels(window->clr[s.n]);
        // TBGRAPixel takes blue first, so the order is turned round here: swatch 8, listed as 255,
        // 160, 0, becomes {0, 160, 255, 255}.
        const TBGRAPixel fill{s.blue, s.green, s.red, 255};
        // A swatch is 40 x 30, so (20, 15) is its middle and (0, 0) and (39, 29) are opposite
        // corners of the outline. For swatch 0 fill and outline are both black, so it can't show a
        // lost outline.
        EXPECT_EQ(shown.At(20, 15), fill) << "clr" << s.n;
        EXPECT_EQ(shown.At(0, 0), (TBGRAPixel{0, 0, 0, 255})) << "clr" << s.n;
        EXPECT_EQ(shown.At(39, 29), (TBGRAPixel{0, 0, 0, 255})) << "clr" << s.n;
    }
}

// Counts the pixels of one colour in a 16 x 16 cell of a panel.
int CountInCell(const TImage& panel, int left, int top, TBGRAPixel colour) {
    // The result runs from 0 to 256, and 256 means the cell is one plain colour. The whole cell
    // must lie inside the panel, as left and top are not checked against its size.
    int count = 0;
    for (int y = top; y < top + 16; ++y) {
        for (int x = left; x < left + 16; ++x) {
            count += panel.At(x, y) == colour;
        }
    }
    return count;
}

TEST_F(MainWindowTest, TypedNameShowsRedAndWhiteCellsCentredOnThePreview) {
    ShowWindow();
    // Four of the twelve characters are colour codes and take no cell, which leaves the eight that
    // are drawn.
    Type("^1Red^7White");
    Drain();
    EXPECT_EQ(model.PlayerName(), "^1Red^7White");
    const TImage shown = uitest::ScreenPixels(window->shpPrv);
    // Written blue first, so {0, 0, 255, 255} is red.
    const TBGRAPixel red{0, 0, 255, 255}, white{255, 255, 255, 255}, grey{72, 72, 72, 255};
    // Eight visible characters on a 424 x 40 panel start at x = 212 - 8 * 8, y = 12.
    for (int cell = 0; cell < 8; ++cell) {
        const int left = 148 + 16 * cell;
        // The first three cells hold "Red", and the colour must switch exactly at x = 148 + 48 =
        // 196. Requiring none of the other colour in a cell catches a code applied one letter
        // early or late.
        const bool inRed = cell < 3;
        EXPECT_GT(CountInCell(shown, left, 12, inRed ? red : white), 5) << "cell " << cell;
        EXPECT_EQ(CountInCell(shown, left, 12, inRed ? white : red), 0) << "cell " << cell;
    }
    // Left and right of the name, and above and below its row, the panel is bare.
    for (int y = 1; y < 39; ++y) {
        // The name covers x 148 to 275 and y 12 to 27, so 147, 276, 11 and 28 are the nearest
        // columns and rows outside it. The loops leave out the panel's outermost pixels, which
        // belong to its outline.
        EXPECT_EQ(shown.At(147, y), grey) << y;
        EXPECT_EQ(shown.At(276, y), grey) << y;
    }
    for (int x = 1; x < 423; ++x) {
        EXPECT_EQ(shown.At(x, 11), grey) << x;
        EXPECT_EQ(shown.At(x, 28), grey) << x;
    }

    // Clearing leaves the bare background once the repaint has come.
    window->btnClear.clicked();
    // The click only queues the repaint; read without draining, the panel would still show the old
    // name.
    Drain();
    const TImage cleared = uitest::ScreenPixels(window->shpPrv);
    // 148 is the first cell of the old name and 260 = 148 + 7 * 16 its last. With all 256 pixels
    // grey, nothing of either glyph is left.
    EXPECT_EQ(CountInCell(cleared, 148, 12, grey), 256);
    EXPECT_EQ(CountInCell(cleared, 260, 12, grey), 256);
}

TEST_F(MainWindowTest, StatusLineFollowsTheNameAsItIsTyped) {
    TTempDir dir;
    model.SetOAConfigFile(dir.Write("baseoa/q3config.cfg", "seta name \"FromGame\"\n"));
    model.ReadNameFromConfig();
    model.SetOAConfigFile({});
    ShowWindow();
    // The box is empty, but the name Save would write is the one read from the game.
    EXPECT_EQ(window->stStatus.Text(), "8 of 35 bytes");
    struct TStep {
        std::string typed;
        std::string status;
    };
    const TStep steps[] = {
        {"^1Red", "5 of 35 bytes"},
        {";", "6 of 35 bytes    Servers show: Nameless (\";\" is not allowed)"},
    };
    for (const TStep& step : steps) {
        Type(step.typed);
        EXPECT_EQ(window->stStatus.Text(), step.status) << step.typed;
    }
    window->edName.SetText("^1RedRocket^7WithAVeryLongNameTail123\x01");
    // The server's version in words is written as a player sees it, without its codes.
    EXPECT_EQ(window->stStatus.Text(), "38 of 35 bytes    Servers show: "
                                       "RedRocketWithAVeryLongNameTail1 (cut at 35 bytes)");
    // Bytes that are not UTF-8 reach the line as the box shows them, code 1 as its stand-in.
    window->edName.SetText("\x01"
                           "caf\xE9");
    EXPECT_EQ(window->stStatus.Text(), "5 of 35 bytes    Servers show: \U0010FF01caf. "
                                       "(characters above 127 show as dots)");
    window->ClearName();
    EXPECT_EQ(window->stStatus.Text(),
              "0 of 35 bytes    Servers show: Nameless (the name is empty)");
}

// The whole status area shows at the window's width, with the server's version drawn in the
// game's glyphs and colours; the controls stay put. Also
// with the desktop's font at 14 pt, where the window is larger by its scale.
TEST_F(MainWindowTest, TheStatusLineShowsItsWholeTextAndTheServersNameInColour) {
    struct TCase {
        std::string name;
        const char* shown; // the server's version, drawn; empty when none
    };
    const TCase cases[] = {
        {"^1Red", ""},
        {"   Bob    Smith", "Bob   Smith"},
        {"^1RedRocket^7WithAVeryLongNameTail123", "^1RedRocket^7WithAVeryLongNameTail1"},
        {"^1R;", "Nameless"},
    };
    uitest::AtUsualFontAnd14Pt([&](const char* font) {
        Restart();
        ShowWindow();
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(font) + " " + c.name);
            window->edName.SetText(c.name);
            Drain();
            TStatusLine& line = window->stStatus;
            EXPECT_EQ(line.Shown(), c.shown);
            const TFormScale& scale = window->Scale();
            int width = 0, height = 0;
            window->get_size(width, height);
            EXPECT_EQ(width, scale.Px(440));
            EXPECT_EQ(line.get_allocation().get_y(), scale.Px(342));
            EXPECT_EQ(height, scale.Px(342) + line.get_allocation().get_height());
            EXPECT_EQ(window->edName.get_allocation().get_y(), scale.Px(32)) << "no control moves";
            // Every label holds its whole text: nothing cut, nothing past the window's edge.
            std::string words;
            for (Gtk::Label* label : {&line.Size(), &line.Note(), &line.Server(), &line.Game()}) {
                if (!label->get_mapped())
                    continue;
                words += label->get_text() + " ";
                const Glib::RefPtr<Pango::Layout> layout = label->get_layout();
                EXPECT_EQ(layout->get_ellipsize(), Pango::ELLIPSIZE_NONE);
                int w = 0, h = 0;
                layout->get_pixel_size(w, h);
                const Gtk::Allocation a = label->get_allocation();
                EXPECT_LE(a.get_x() + w, width) << label->get_text();
                EXPECT_GE(a.get_width(), w) << label->get_text();
                EXPECT_GE(a.get_height(), h) << label->get_text();
            }
            const TServerName server = ServerShownName(c.name);
            if (!server.why.empty()) {
                EXPECT_NE(words.find(server.why), std::string::npos) << words;
            }
            if (!*c.shown) {
                EXPECT_FALSE(line.Plate().get_mapped());
                continue;
            }
            ASSERT_TRUE(line.Plate().get_mapped());
            const Gtk::Allocation plate = line.Plate().get_allocation();
            EXPECT_LE(plate.get_x() + plate.get_width(), width);
            // The drawn name shows its first colour: white for no code, red for ^1.
            const TImage shown = uitest::ScreenPixels(line.Plate());
            const bool red = c.shown[0] == '^';
            int coloured = 0;
            for (const TBGRAPixel& p : shown.pixels)
                coloured += red ? p.red > 200 && p.green < 60 && p.blue < 60
                                : p.red > 200 && p.green > 200 && p.blue > 200;
            EXPECT_GT(coloured, 20);
        }
    });
}

// With no config file yet (the game has never run), the status line says who makes it.
TEST_F(MainWindowTest, WithoutAConfigFileTheStatusLineSaysHowOneIsMade) {
    TTempDir home;
    model.SetOAConfigFile(home / ".openarena/baseoa/q3config.cfg");
    window->edName.SetText("Bob");
    EXPECT_EQ(window->stStatus.Text(),
              "3 of 35 bytes    No config file yet: OpenArena writes it when it first runs, and "
              "Save to Config can create it.");
    home.Write(".openarena/baseoa/q3config.cfg", "");
    window->edName.SetText("Bo");
    EXPECT_EQ(window->stStatus.Text(),
              "2 of 35 bytes    Not saved yet: the game starts as UnnamedPlayer.");
    // Choosing a file that does not exist says so at once; Save to Config creating it ends it.
    const std::string missing = home / ".openarena/modA/q3config.cfg";
    home.Write(".openarena/modA/readme.txt", "");
    model.SetOAConfigFile(missing);
    EXPECT_NE(window->stStatus.Text().find("No config file yet"), std::string::npos);
    TMessageRecorder boxes;
    boxes.answers = {0}; // Create
    window->btnSaveCfg.clicked();
    EXPECT_EQ(TTempDir::Read(missing), "seta name \"Bo\"\n");
    EXPECT_EQ(window->stStatus.Text(), "2 of 35 bytes    The game starts with this name.");
    model.SetOAConfigFile({});
}

// One mouse release over a prepared box: the text and selection before it, where the button goes
// up, and the text and caret expected after it. mapX and mapY are read only when swatch is -1,
// since 0 is a real colour.
struct TInsertCase {
    const char* what;
    std::string text;
    int selFrom, selTo; // characters, as GTK counts them; equal for a bare caret
    int swatch;         // -1: click the character map instead
    int mapX, mapY;
    guint button;
    std::string expected;
    int caret; // in characters, after the insertion
    // GoogleTest finds this through the argument's type and prints the case by its label;
    // otherwise a failure would dump the raw bytes of the struct.
    friend void PrintTo(const TInsertCase& c, std::ostream* os) { *os << c.what; }
};

class InsertTest : public MainWindowTest, public ::testing::WithParamInterface<TInsertCase> {};

TEST_P(InsertTest, InsertsAtTheCaretOrInPlaceOfTheSelection) {
    const TInsertCase& c = GetParam();
    ShowWindow();
    window->edName.SetText(c.text);
    window->edName.select_region(c.selFrom, c.selTo);
    if (c.swatch >= 0) {
        uitest::SendButtonRelease(window->clr[c.swatch], c.button, 5, 5);
    } else {
        uitest::SendButtonRelease(window->shpChars, c.button, c.mapX, c.mapY);
    }
    EXPECT_EQ(window->edName.Text(), c.expected);
    EXPECT_EQ(model.PlayerName(), c.expected);
    int from = 0, to = 0;
    EXPECT_FALSE(window->edName.get_selection_bounds(from, to)) << "selection left over";
    EXPECT_EQ(window->edName.get_position(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertTest,
    ::testing::Values(
        TInsertCase{"swatch between two characters", "ab", 1, 1, 4, 0, 0, 1, "a^4b", 3},
        TInsertCase{"swatch at the end", "ab", 2, 2, 0, 0, 0, 1, "ab^0", 4},
        TInsertCase{"swatch over a selection", "abcd", 1, 3, 8, 0, 0, 1, "a^8d", 3},
        TInsertCase{"selection made backwards", "abcd", 3, 1, 8, 0, 0, 1, "a^8d", 3},
        TInsertCase{"map over a selection", "abcd", 1, 4, -1, 17, 65, 1, "aA", 2},
        TInsertCase{"right button on a swatch", "", 0, 0, 2, 0, 0, 3, "^2", 2},
        TInsertCase{"middle button on a swatch", "x", 0, 0, 7, 0, 0, 2, "^7x", 2},
        TInsertCase{"after a two-byte letter", "\xC3\xA9x", 1, 1, 1, 0, 0, 1, "\xC3\xA9^1x", 3},
        TInsertCase{"after an invalid byte", "\xE9x", 1, 1, 1, 0, 0, 1, "\xE9^1x", 3},
        TInsertCase{"map cell A", "", 0, 0, -1, 17, 65, 1, "A", 1},
        TInsertCase{"map right button", "", 0, 0, -1, 17, 65, 3, "", 0},
        TInsertCase{"map below the last row", "q", 1, 1, -1, 17, 130, 1, "q", 1},
        TInsertCase{"map code 0", "q", 1, 1, -1, 1, 1, 1, "q", 1},
        TInsertCase{"map code 10", "q", 1, 1, -1, 161, 1, 1, "q", 1},
        TInsertCase{"map code 13", "q", 1, 1, -1, 209, 1, 1, "q", 1},
        TInsertCase{"map code 1 stays a byte", "q", 1, 1, -1, 17, 1, 1, "q\x01", 2},
        TInsertCase{"map code 127", "q", 0, 0, -1, 255, 127, 1, "\x7Fq", 1}),
    TCaseName());

TEST_F(MainWindowTest, BytesOfAStoredNameSurviveTheEditBox) {
    const std::string stored = "J\xE9r\xF4me\x01\x1F\x7F\xF4\x8F\xBD\x81";
    window->edName.SetText(stored);
    EXPECT_EQ(model.PlayerName(), stored);
    window->edName.SetCaret(stored.size());
    window->InsertColorCode(3);
    EXPECT_EQ(model.PlayerName(), stored + "^3");
    // Setting the text it already holds is no change: the model hears of none.
    int announced = 0;
    sigc::connection counting = model.signal_name_changed().connect([&announced] { ++announced; });
    window->edName.SetText(stored + "^3");
    counting.disconnect();
    EXPECT_EQ(announced, 0);
}

TEST_F(MainWindowTest, ControlCodesFromTheMapSurviveSettingsAndConfigFile) {
    TTempDir dir;
    const std::string cfg = dir.Write("baseoa/q3config.cfg", "seta name \"old\"\n");
    ShowWindow();
    // Codes 1, 9, 27, 31 and 127 from the map, between colour codes.
    uitest::SendButtonRelease(window->clr[1], 1, 5, 5);
    for (const auto& [x, y] : {std::pair{17, 1}, {145, 1}, {177, 17}, {241, 17}, {241, 113}}) {
        uitest::SendButtonRelease(window->shpChars, 1, x, y);
    }
    const std::string name = "^1\x01\x09\x1B\x1F\x7F";
    ASSERT_EQ(model.PlayerName(), name);

    TMessageRecorder recorder;
    model.SetOAConfigFile(cfg);
    window->btnSaveCfg.clicked();
    EXPECT_EQ(ReadFile(cfg), "seta name \"" + name + "\"\n");

    model.SetIniPath(dir / "marlix.ini");
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(saved.name, name);
    windows.emplace(model, uitest::NoGames());
    window = &windows->main;
    ShowSavedName(saved);
    EXPECT_EQ(window->edName.Text(), name);
    EXPECT_EQ(model.PlayerName(), name);
    ASSERT_EQ(recorder.boxes.size(), 1u) << recorder.boxes.back();
    EXPECT_EQ(recorder.boxes[0].caption, "Success");
}

TEST_F(MainWindowTest, EveryChangeOfTheTextRaisesOneChange) {
    int changes = 0;
    // Takes the place of the handler that was set before, so the model no longer follows the box
    // in this test and nothing below looks at it.
    window->edName.OnChange = [&] { ++changes; };
    window->edName.SetText("abc");
    EXPECT_EQ(changes, 1);
    window->edName.SetText("abc");
    EXPECT_EQ(changes, 1);
    window->ClearName();
    EXPECT_EQ(changes, 2);
    window->ClearName(); // already empty
    EXPECT_EQ(changes, 2);
    Type("xy");
    // Two letters are two insertions and so two changes, 2 + 2 = 4.
    EXPECT_EQ(changes, 4);
}

TEST_F(MainWindowTest, ButtonsShowTheirBoxes) {
    TTempDir dir;
    const std::string cfg = dir.Write("baseoa/q3config.cfg", "seta name \"old\"\n");
    struct TCase {
        const char* what;
        std::string name;
        std::string configFile;
        TBitBtn TfrmMain::*button;
        std::vector<TRecordedBox> boxes;
    };
    const TCase cases[] = {
        {"add empty",
         "",
         cfg,
         &TfrmMain::btnAddToFav,
         {{"Error", "Cannot add an empty name to favorites.", TMsgKind::Warning}}},
        {"add a name",
         "^1x",
         cfg,
         &TfrmMain::btnAddToFav,
         {{"Success", "Name added to favorites.", TMsgKind::Information}}},
        {"save select empty",
         "",
         cfg,
         &TfrmMain::btnSaveSel,
         {{"Player name error", "Cannot save an empty player name.", TMsgKind::Warning}}},
        {"save to config",
         "^2new",
         cfg,
         &TfrmMain::btnSaveCfg,
         {{"Success", "OpenArena configuration file saved successfully.", TMsgKind::Information}}},
        {"save to config, empty name",
         "",
         cfg,
         &TfrmMain::btnSaveCfg,
         {{"Success", "OpenArena configuration file saved successfully.", TMsgKind::Information}}},
    };
    for (const TCase& c : cases) {
        TMessageRecorder recorder;
        model.SetPlayerName(c.name);
        model.SetOAConfigFile(c.configFile);
        ((*window).*c.button).clicked();
        EXPECT_EQ(recorder.boxes, c.boxes) << c.what;
        if (c.button == &TfrmMain::btnSaveCfg) {
            EXPECT_EQ(ReadFile(cfg), "seta name \"" + c.name + "\"\n") << c.what;
        }
    }
}

// Start-up reads no settings file larger than 16 MiB: Add to Fav refuses a name that would take
// the file past that, and the favourites stay as they were.
TEST_F(MainWindowTest, AddToFavRefusesANameTheSettingsFileCouldNotBeReadBackWith) {
    TTempDir dir;
    model.SetIniPath(dir.Write("marlix.ini", "[General]\nName=Old\n"));
    LoadSettings();
    window->RoomForFavorite = [this](const std::string& name) {
        return settings.RoomForFavorite(name);
    };
    // 255 names of 65,534 bytes take 16,712,190 bytes of the file.
    const TStringList stored(255, std::string(65534, 'f'));
    const struct {
        std::string name;
        bool added;
    } cases[] = {{std::string(65534, 'b'), false}, {"^1x", true}};
    for (const auto& c : cases) {
        model.ClearFavorites();
        model.AddFavorites(stored);
        model.SetPlayerName(c.name);
        const TSettingsRoom room = settings.RoomForFavorite(c.name);
        ASSERT_EQ(room.fits, c.added) << room.size;
        TMessageRecorder recorder;
        window->btnAddToFav.clicked();
        ASSERT_EQ(recorder.boxes.size(), 1u);
        if (c.added) {
            EXPECT_EQ(recorder.boxes[0].caption, "Success");
            EXPECT_EQ(model.Favorites().size(), 256u);
            continue;
        }
        EXPECT_EQ(recorder.boxes[0],
                  (TRecordedBox{"Favorites",
                                "The name was not added to favorites: with it the settings file " +
                                    model.IniPath() + " would take " + std::to_string(room.size) +
                                    " bytes, more than the 16 MiB (16777216 bytes) Marlix reads "
                                    "back. The favorites stay as they were.",
                                TMsgKind::Warning}));
        EXPECT_TRUE(model.Favorites() == stored);
    }
}

TEST_F(MainWindowTest, FailedSaveToConfigShowsOnlyTheSaveError) {
    TTempDir dir;
    TMessageRecorder recorder;
    model.SetPlayerName("x");
    // A folder where the file should be: no question, the save fails at its first read.
    model.SetOAConfigFile(dir.Write("baseoa/q3config.cfg/inside", "")
                              .substr(0, (dir / "baseoa/q3config.cfg").size()));
    window->btnSaveCfg.clicked();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "OA Config File Error");
    EXPECT_EQ(recorder.boxes[0].kind, TMsgKind::Error);
}

// Runs fn once the next nested loop is running, then closes window so that loop ends.
void WhenShown(TForm& window, std::function<void()> fn) {
    // Call this right before the window opens: a Drain in between would run the idle handler
    // early, with no loop to end. fn is copied because it runs after this function has returned,
    // while window is held by reference and must still exist then.
    Glib::signal_idle().connect_once([&window, fn] {
        fn();
        window.Close();
    });
}

// The dialogs are built on their first showing, not with the main window; a later showing is of
// the same window, so each keeps its state.
TEST_F(MainWindowTest, ButtonsOpenTheirWindowsModally) {
    TMessageRecorder recorder; // whatever the dialogs say on showing
    struct TCase {
        TBitBtn TfrmMain::*button;
        const char* name;
        // Looks without building. Fetching the dialog in the ordinary way would build it and spoil
        // the check that it does not exist yet.
        std::function<TForm*()> built;
    };
    // Save Select refuses an empty name with a box and opens no window, so its case needs a name
    // here.
    model.SetPlayerName("name");
    const TCase cases[] = {
        {&TfrmMain::btnAbout, "frmAbout",
         [this] { return static_cast<TForm*>(windows->dialogs.AboutIfBuilt()); }},
        {&TfrmMain::btnName, "frmCfg",
         [this] { return static_cast<TForm*>(windows->dialogs.CfgIfBuilt()); }},
        {&TfrmMain::btnFav, "frmFav",
         [this] { return static_cast<TForm*>(windows->dialogs.FavIfBuilt()); }},
        {&TfrmMain::btnSaveSel, "frmModSelect",
         [this] { return static_cast<TForm*>(windows->dialogs.ModSelectIfBuilt()); }},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.built(), nullptr) << c.name;
    // The first round builds the four dialogs, and the second must show the same objects again.
    // before is null in the first round, which is why the comparison is made conditional.
    for (int showing = 1; showing <= 2; ++showing) {
        for (const TCase& c : cases) {
            TForm* const before = c.built();
            TForm* shown = nullptr;
            bool shownModal = false;
            // Queued before the click, because clicked() does not return until the dialog closes.
            // The handler runs inside the dialog's own loop, and the locals it captures by
            // reference are still alive at that point.
            Glib::signal_idle().connect_once([&] {
                shown = c.built();
                ASSERT_NE(shown, nullptr);
                shownModal = shown->get_visible() && shown->get_modal();
                shown->Close();
            });
            ((*window).*c.button).clicked();
            EXPECT_TRUE(shownModal) << c.name << ", showing " << showing;
            // The ASSERT inside the handler leaves just the handler, so the pointer is checked
            // again here before it is used.
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_EQ(shown->get_name(), c.name);
            EXPECT_FALSE(shown->get_visible()) << c.name;
            if (before) {
                EXPECT_EQ(shown, before) << c.name << " was built again";
            }
        }
    }
}

TEST_F(MainWindowTest, FavouritesWindowClosingPutsPlayerNameInTheBox) {
    window->edName.SetText("before");
    // Fav() builds the window now so that there is something to close later. The handler stands in
    // for a pick: it changes the model's name while the window is open, and the box takes that
    // name over once the window has closed.
    WhenShown(windows->dialogs.Fav(), [this] { model.SetPlayerName("chosen"); });
    window->btnFav.clicked();
    EXPECT_EQ(window->edName.Text(), "chosen");
    EXPECT_TRUE(window->edName.is_focus());
    EXPECT_EQ(window->edName.SelStart(), 6u) << "the caret after the name";
}

// A name picked in Favorites is the model's alone: the box shows it as it is picked, and a later
// change of the model reaches the box with nothing copied from the window.
TEST_F(MainWindowTest, ANamePickedInFavoritesLivesInTheModelOnly) {
    TMessageRecorder boxes;
    window->edName.SetText("before");
    model.AddFavorite("^3Fav");
    std::string boxAtPick;
    Glib::signal_idle().connect_once([this, &boxAtPick] {
        windows->dialogs.Fav().btnSelect.clicked();
        boxAtPick = window->edName.Text();
    });
    window->btnFav.clicked();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(boxAtPick, "^3Fav");
    model.SetPlayerName("later");
    EXPECT_EQ(window->edName.Text(), "later");
}

// The name has one home, the model: a change of it alone shows in the box, as one step for Ctrl+Z;
// while the game's name stands for it (none given since it was read), the box is empty.
TEST_F(MainWindowTest, TheBoxShowsTheModelsName) {
    window->edName.SetText("typed");
    model.SetPlayerName("^1Picked");
    EXPECT_EQ(window->edName.Text(), "^1Picked");
    window->edName.Undo();
    EXPECT_EQ(model.PlayerName(), "typed");
    TTempDir dir;
    model.SetOAConfigFile(dir.Write("baseoa/q3config.cfg", "seta name \"^2Game\"\n"));
    model.ReadNameFromConfig();
    EXPECT_EQ(window->edName.Text(), "");
    EXPECT_EQ(model.PlayerName(), "^2Game");
    model.SetOAConfigFile({});
}

// A mod's current name, double-clicked in Mod Select, lands in the box as one step for Ctrl+Z.
TEST_F(MainWindowTest, ANamePickedInModSelectIsOneUndoStep) {
    TTempDir game;
    model.SetOAConfigFile(game.Write(".openarena/baseoa/q3config.cfg", "seta name \"^2Green\"\n"));
    model.SetModList({"baseoa"});
    window->edName.SetText("Mine");
    WhenShown(windows->dialogs.ModSelect(), [this] {
        TfrmModSelect& mods = windows->dialogs.ModSelect();
        // row_activated is what GTK sends for a double click, here on the first row. The window is
        // then closed with Cancel, and the picked name must still reach the box.
        mods.clbMods.View().row_activated(Gtk::TreeModel::Path("0"), mods.clbMods.NoteColumn());
        mods.btnCancel.clicked();
    });
    window->btnSaveSel.clicked();
    EXPECT_EQ(window->edName.Text(), "^2Green");
    EXPECT_EQ(model.PlayerName(), "^2Green");
    // One Undo must bring back the whole earlier name, so the replacement may not be recorded as a
    // deletion and an insertion.
    window->edName.Undo();
    EXPECT_EQ(window->edName.Text(), "Mine");
    model.SetModList({});
    model.SetOAConfigFile({});
}

TEST_F(MainWindowTest, EscapeAndQuitEndTheEventLoop) {
    struct TCase {
        const char* what;
        std::function<void(TfrmMain&)> act;
    };
    const TCase cases[] = {{"Escape in the edit box",
                            [](TfrmMain& w) {
                                w.edName.grab_focus();
                                uitest::SendKey(w, GDK_Escape);
                            }},
                           {"Escape on a button",
                            [](TfrmMain& w) {
                                w.btnAbout.grab_focus();
                                uitest::SendKey(w, GDK_Escape);
                            }},
                           {"Quit", [](TfrmMain& w) { w.btnQuit.clicked(); }},
                           {"close control", [](TfrmMain& w) { uitest::SendDelete(w); }}};
    for (const TCase& c : cases) {
        TfrmMain& w = *window;
        // Gtk::Main::run shows the window and returns once it is hidden, so one window serves all
        // four cases in turn. act runs while that loop is going.
        EXPECT_TRUE(uitest::LoopEnds(
            w, [&] { Gtk::Main::run(w); }, [&] { c.act(w); }))
            << c.what;
    }
}

TEST_F(MainWindowTest, EscapeWithAModifierDoesNotQuit) {
    ShowWindow();
    // The focus is in the name box, so this also shows that the box does not turn a modified
    // Escape into a plain one.
    window->edName.grab_focus();
    uitest::SendKey(*window, GDK_Escape, GDK_CONTROL_MASK);
    uitest::SendKey(*window, GDK_Escape, GDK_SHIFT_MASK);
    EXPECT_TRUE(window->get_visible());
}

// The second Add to Fav of a name says so, adds no row, and the Favorites window opens on the
// row that holds it; the settings file then lists the name once. The same whether the window was
// built before the names came or only afterwards, from the list kept for it.
TEST_F(MainWindowTest, AddingAFavouriteTwiceKeepsOneRowAndHighlightsIt) {
    for (const bool builtFirst : {true, false}) {
        SCOPED_TRACE(builtFirst ? "window built first" : "window built afterwards");
        Restart();
        if (builtFirst)
            windows->dialogs.Fav();
        TMessageRecorder recorder;
        for (const char* name : {"A", "^1Red", "B"}) {
            model.SetPlayerName(name);
            window->btnAddToFav.clicked();
        }
        recorder.boxes.clear();
        model.SetPlayerName("^1Red");
        window->btnAddToFav.clicked();
        EXPECT_EQ(recorder.boxes,
                  (std::vector<TRecordedBox>{
                      {"Favorites", "Red is already in your favorites.", TMsgKind::Information}}));
        EXPECT_EQ(windows->dialogs.FavIfBuilt() != nullptr, builtFirst);
        TfrmFav& fav = windows->dialogs.Fav();
        EXPECT_EQ(fav.sgNames.RowCount(), 4);
        EXPECT_TRUE(uitest::LoopEnds(
            fav, [&] { fav.ShowModal(); },
            [&] {
                EXPECT_EQ(fav.sgNames.Row(), 2);
                Gtk::TreeModel::iterator it = fav.sgNames.View().get_selection()->get_selected();
                ASSERT_TRUE(it);
                EXPECT_EQ(fav.sgNames.View().get_model()->get_path(it).to_string(), "1");
                fav.btnCancel.clicked();
            }));

        TTempDir dir;
        model.SetIniPath(dir / "marlix.ini");
        SaveSettings();
        TIniFile ini(model.IniPath());
        EXPECT_EQ(ini.ReadString("Favorites", "Count", ""), "3");
        const std::vector<std::string> stored = {ini.ReadString("Favorites", "1", ""),
                                                 ini.ReadString("Favorites", "2", ""),
                                                 ini.ReadString("Favorites", "3", "")};
        EXPECT_EQ(stored, (std::vector<std::string>{"A", "^1Red", "B"}));
    }
}

// The box for a name already among the favourites names it as a player sees it: without its
// codes, and as "This name" when nothing of it would show.
TEST_F(MainWindowTest, AFavouriteAlreadyKeptIsNamedWithoutItsCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"^1Red^7Fox", "RedFox is already in your favorites."},
        {"^^1a^", "^a^ is already in your favorites."},
        {"^1^2", "This name is already in your favorites."},
        {"^3  ", "This name is already in your favorites."},
    };
    for (const auto& [name, said] : cases) {
        SCOPED_TRACE(name);
        TMessageRecorder recorder;
        model.SetPlayerName(name);
        window->btnAddToFav.clicked();
        recorder.boxes.clear();
        window->btnAddToFav.clicked();
        EXPECT_EQ(recorder.boxes,
                  (std::vector<TRecordedBox>{{"Favorites", said, TMsgKind::Information}}));
    }
}

// Favourites loaded at start-up and saved at exit without the Favorites window ever being built
// give the settings file byte for byte as with the window built and left alone.
TEST_F(MainWindowTest, FavouritesRoundTripWhetherOrNotTheWindowWasBuilt) {
    TTempDir dir;
    // The list is irregular on purpose: entry 2 is empty, 5 stands before 4, 6 is absent although
    // Count says 6, 7 lies beyond the count and 01 is not a plain number. Four names remain and
    // are numbered afresh in the order of their keys, so 4=d is written as 3=d.
    const std::string stored = "[General]\nName=x\nOAConfigFile=\n[Favorites]\nCount=6\n"
                               "1=^1Red\n2=\n3=b\n5=e\n4=d\n7=beyond\n01=padded\n";
    // Indexed by build: 0 without the window, 1 with it.
    std::string written[2];
    for (const bool build : {false, true}) {
        Restart();
        // Writes the file anew for each round, since the save at the end of the first has already
        // replaced its contents.
        model.SetIniPath(dir.Write("marlix.ini", stored));
        LoadSettings();
        if (build)
            windows->dialogs.Fav();
        SaveSettings();
        written[build] = ReadFile(model.IniPath());
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[0].find("Count=4\n1=^1Red\n2=b\n3=d\n"), std::string::npos) << written[0];
}

// The menu the name box shows on a right click, as GTK fills it, with the name tools added.
struct TBoxMenu {
    // Starts empty and is never popped up. Emitting populate-popup by hand makes the box's
    // handlers add their items to it, so a tool can be tried without a real right click and
    // without waiting for the clipboard.
    Gtk::Menu menu;
    explicit TBoxMenu(TEdit& box) {
        g_signal_emit_by_name(box.gobj(), "populate-popup", menu.gobj());
    }
    void Activate(const std::string& caption) {
        // Separators and items without a plain label come out null from the casts and are passed
        // over. The first match is activated; if none matches, the test is marked as failed but
        // goes on.
        for (Gtk::Widget* child : menu.get_children()) {
            auto* item = dynamic_cast<Gtk::MenuItem*>(child);
            auto* label = item ? dynamic_cast<Gtk::Label*>(item->get_child()) : nullptr;
            if (label && label->get_text() == caption) {
                item->activate();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << caption;
    }
};

// Undo and Redo head the menu, and GTK's input method and control character submenus, which
// insert nothing a name can use, are gone.
TEST_F(MainWindowTest, TheBoxMenuUndoesAndRedoesAndHasNoInputMethodItems) {
    // Two settings of the text make two undo steps, so Undo has "one" to return to and Redo has
    // "two".
    window->edName.SetText("one");
    window->edName.SetText("two");
    ShowWindow();
    // The menu as GTK builds it for a right click (Shift+F10), its own items included.
    // GTK builds it once the clipboard's owner has said what it holds. An owner in another test
    // program on the same X server that is busy holds that up until GTK gives up asking, after 30
    // seconds; taking the clipboard here instead would take it from the tests that copy and paste.
    gboolean handled = FALSE;
    // The signal returns a boolean, so GLib needs somewhere to put it even though the result is
    // not used.
    g_signal_emit_by_name(window->edName.gobj(), "popup-menu", &handled);
    // The monotonic clock counts microseconds and is not moved by a change of the system time. The
    // limit of 40 seconds outlasts GTK's own 30, so a slow clipboard owner delays the test but
    // does not fail it.
    const gint64 deadline = g_get_monotonic_time() + 40 * G_USEC_PER_SEC;
    while (!GTK_ENTRY(window->edName.gobj())->popup_menu && g_get_monotonic_time() < deadline)
        Drain();
    GtkWidget* popup = GTK_ENTRY(window->edName.gobj())->popup_menu;
    ASSERT_NE(popup, nullptr);
    Gtk::Menu& menu = *Glib::wrap(GTK_MENU(popup));
    std::vector<std::string> captions;
    const auto activate = [&](const std::string& caption) {
        for (Gtk::Widget* child : menu.get_children()) {
            auto* item = dynamic_cast<Gtk::MenuItem*>(child);
            auto* label = item ? dynamic_cast<Gtk::Label*>(item->get_child()) : nullptr;
            if (label && label->get_text() == caption)
                item->activate();
        }
    };
    for (Gtk::Widget* child : menu.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        auto* label = item ? dynamic_cast<Gtk::Label*>(item->get_child()) : nullptr;
        if (label)
            captions.push_back(label->get_text());
    }
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Undo");
    EXPECT_EQ(captions[1], "Redo");
    for (const char* gone : {"Input Methods", "Insert Unicode Control Character"})
        EXPECT_EQ(std::count(captions.begin(), captions.end(), gone), 0) << gone;
    // Cut comes from GTK itself, so finding it proves that this is the real menu. Without that,
    // the two absent captions would mean little.
    EXPECT_FALSE(std::find(captions.begin(), captions.end(), "Cut") == captions.end())
        << "GTK's own items are there";
    activate("Undo");
    EXPECT_EQ(window->edName.Text(), "one");
    // Takes the real menu down before the redo is tried on a bare one.
    menu.popdown();
    TBoxMenu(window->edName).Activate("Redo");
    EXPECT_EQ(window->edName.Text(), "two");
}

TEST_F(MainWindowTest, ColourLettersInTurnFromTheBoxMenuColoursTheSelection) {
    window->edName.SetText("^4Rocket");
    window->edName.select_region(3, 6); // "ock"
    TBoxMenu(window->edName).Activate("Colour letters in turn");
    // The letters take colours 1, 2 and 3 in turn. The ^4 put in after them gives "et" back the
    // colour it had, so text outside the selection looks as before.
    EXPECT_EQ(window->edName.Text(), "^4R^1o^2c^3k^4et");
    EXPECT_EQ(model.PlayerName(), "^4R^1o^2c^3k^4et");
    int start = 0, end = 0;
    ASSERT_TRUE(window->edName.get_selection_bounds(start, end));
    // The selection still starts at 3 and grows over the inserted codes: "^1o^2c^3k" has 9
    // characters, which gives 12 as its end.
    EXPECT_EQ(std::pair(start, end), std::pair(3, 12));

    window->edName.Undo();
    EXPECT_EQ(window->edName.Text(), "^4Rocket") << "the tool is one step";
    window->edName.Redo();
    EXPECT_EQ(window->edName.Text(), "^4R^1o^2c^3k^4et");

    window->edName.select_region(0, 0);
    window->edName.SetText("Red");
    TBoxMenu(window->edName).Activate("Colour letters in turn");
    // Nothing follows the last letter, so no code is put after it.
    EXPECT_EQ(window->edName.Text(), "^1R^2e^3d") << "no selection colours the whole name";
}

TEST_F(MainWindowTest, RemovingNeedlessCodesTellsTheBytesSavedUntilTheNameChanges) {
    // Three codes do nothing here: the first ^7 is overridden at once by ^1, the second ^1 repeats
    // the colour in force, and the last ^7 has no letter after it. That takes 6 of the 17 bytes
    // and leaves 11.
    window->edName.SetText("^7^1Red^1Rocket^7");
    window->edName.SetCaret(9); // before "Rocket"
    TBoxMenu(window->edName).Activate("Remove needless colour codes");
    EXPECT_EQ(window->edName.Text(), "^1RedRocket");
    // Two of the removed codes stood before the caret, so it moves from 9 to 5 and stays in front
    // of "Rocket".
    EXPECT_EQ(window->edName.SelStart(), 5u);
    EXPECT_EQ(window->stStatus.Text(), "11 of 35 bytes (6 bytes saved)");
    TBoxMenu(window->edName).Activate("Remove needless colour codes");
    EXPECT_EQ(window->stStatus.Text(), "11 of 35 bytes (no needless codes)");
    Type("x");
    EXPECT_EQ(window->stStatus.Text(), "12 of 35 bytes");
    window->edName.Undo();
    // The first Undo takes back the typed x, the second the removal. The run that found nothing to
    // remove must leave no step of its own, or two would not be enough.
    window->edName.Undo();
    EXPECT_EQ(window->edName.Text(), "^7^1Red^1Rocket^7") << "the removal is one step";
}

// The clipboard gets the command the game's console runs as the name, or the status line says
// why no pasted line could give that name.
TEST_F(MainWindowTest, CopyAsConsoleCommandPutsTheNameCommandOnTheClipboard) {
    window->edName.SetText("^1Red;Rocket");
    TBoxMenu(window->edName).Activate("Copy as console command");
    EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "/name \"^1Red;Rocket\"");
    EXPECT_EQ(window->stStatus.Message(),
              "Copied /name \"^1Red;Rocket\": paste it into the game's console (Shift+Insert).");

    window->edName.SetText("a\x01"
                           "b");
    TBoxMenu(window->edName).Activate("Copy as console command");
    EXPECT_EQ(window->stStatus.Message(),
              "Not copied: the game's console drops the control characters of a pasted name.");
    EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "/name \"^1Red;Rocket\"")
        << "the clipboard keeps what it had";
}

// The name the game starts with is said as a player sees it, without its colour codes.
TEST_F(MainWindowTest, TheGamesNameIsSaidWithoutItsCodes) {
    TTempDir home;
    home.Write(".openarena/baseoa/q3config.cfg", "seta name \"^1Red^7Fox\"\n");
    model.SetOAConfigFile(home / ".openarena/baseoa/q3config.cfg");
    window->edName.SetText("Bob");
    EXPECT_EQ(window->stStatus.Text(),
              "3 of 35 bytes    Not saved yet: the game starts as RedFox.");
    model.SetOAConfigFile({});
}

// saved and fromGame are what start-up finds in the settings and in the game's config file; box
// and player are what the edit box and the model must hold afterwards. With stored false, saved is
// a default and not something the user chose.
struct TSavedNameCase {
    const char* what;
    bool stored; // the settings hold a Name key
    std::string saved;
    std::string fromGame;
    std::string box;
    std::string player;
};

TEST_F(MainWindowTest, SavedNameReachesTheBoxOnlyWhenNotEmpty) {
    const TSavedNameCase cases[] = {
        {"first start shows the game's name", false, "player", "UnnamedPlayer", "UnnamedPlayer",
         "UnnamedPlayer"},
        {"first start, no name in the game file", false, "player", "", "player", "player"},
        {"stored player", true, "player", "Game", "player", "player"},
        {"empty stored name", true, "", "UnnamedPlayer", "", "UnnamedPlayer"},
        {"stored name differs", true, "^1Stored", "Game", "^1Stored", "^1Stored"},
    };
    for (const TSavedNameCase& c : cases) {
        Restart(); // a fresh, empty edit box as after the windows are created
        TTempDir dir;
        model.SetPlayerName({});
        model.SetOAConfigFile(c.fromGame.empty() ? dir / "missing/q3config.cfg"
                                                 : dir.Write("baseoa/q3config.cfg",
                                                             "seta name \"" + c.fromGame + "\"\n"));
        model.ReadNameFromConfig();
        ShowSavedName({c.saved, c.stored});
        EXPECT_EQ(window->edName.Text(), c.box) << c.what;
        EXPECT_EQ(model.PlayerName(), c.player) << c.what;
    }
}

} // namespace
