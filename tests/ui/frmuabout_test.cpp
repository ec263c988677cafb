// The About window: its layout, its text and its one button. Needs an X display.
#include "ui/UiTest.hpp"
#include "ui/frmuAbout.hpp"

#include <glibmm/main.h>

namespace {

TEST(AboutWindowTest, LayoutAndText) {
    UITEST_NEED_DISPLAY();
    TfrmAbout about;
    // Widgets get their allocations only once the window is shown and laid out, so the size and
    // position checks must follow this.
    uitest::ShowAndWait(about);
    EXPECT_EQ(about.get_title(), "About");
    EXPECT_FALSE(about.get_resizable());
    EXPECT_EQ(about.ClientArea().get_allocation().get_width(), 354);
    EXPECT_EQ(about.ClientArea().get_allocation().get_height(), 359);
    int x = 0, y = 0;
    about.get_position(x, y);
    // Centred on the screen, with integer division: a 1280-pixel-wide screen gives (1280 - 354) /
    // 2 = 463.
    EXPECT_EQ(x, (about.get_screen()->get_width() - 354) / 2);
    EXPECT_EQ(y, (about.get_screen()->get_height() - 359) / 2);
    struct TPlace {
        Gtk::Widget& w;
        int left, top, width, height;
    };
    // The two places leave an 8-pixel gap: the text ends at 8 + 304 = 312 and the button starts at
    // 320.
    for (const TPlace& p :
         {TPlace{about.stAbout, 8, 8, 336, 304}, TPlace{about.btnOK, 8, 320, 336, 30}}) {
        const Gtk::Allocation a = p.w.get_allocation();
        EXPECT_EQ(a.get_x(), p.left) << p.w.get_name();
        EXPECT_EQ(a.get_y(), p.top) << p.w.get_name();
        EXPECT_EQ(a.get_width(), p.width) << p.w.get_name();
        EXPECT_EQ(a.get_height(), p.height) << p.w.get_name();
    }
    EXPECT_EQ(about.btnOK.get_accessible()->get_name(), "Frag on!");
    EXPECT_FALSE(about.btnOK.Glyph());

    // Five paragraphs: name and version, credit, description, licence, addresses.
    const std::string text = about.stAbout.get_text();
    std::vector<std::string> paragraphs;
    // For "a\n\nb", end is 1 and start moves to 3; the next find gives npos, and substr cuts the
    // oversized count to the rest, "b".
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\n\n", start);
        paragraphs.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    // Must be an ASSERT: the indexing below would run past the vector if there were fewer
    // paragraphs.
    ASSERT_EQ(paragraphs.size(), 5u) << text;
    EXPECT_EQ(paragraphs[0], "Marlix " MARLIX_VERSION);
    EXPECT_NE(paragraphs[1].find("the Marlix developers"), std::string::npos);
    EXPECT_NE(paragraphs[3].find("GNU General Public License"), std::string::npos);
    EXPECT_NE(paragraphs[4].find("OpenArena: http://www.openarena.ws"), std::string::npos);
    // The text fits its place: no line runs past the control's width or height.
    int width = 0, height = 0;
    about.stAbout.get_layout()->get_pixel_size(width, height);
    EXPECT_LE(width, 336);
    EXPECT_LE(height, 304);
}

TEST(AboutWindowTest, FragOnCloses) {
    UITEST_NEED_DISPLAY();
    TfrmAbout about;
    // Queued before ShowModal, which blocks until the window closes; the click then runs inside
    // the modal loop.
    Glib::signal_idle().connect_once([&] { about.btnOK.clicked(); });
    about.ShowModal();
    EXPECT_FALSE(about.get_visible());
}

} // namespace
