// The status area on its own, in a window of the test's.
#include "ui/StatusLine.hpp"

#include "UiTest.hpp"

#include <gtkmm/rc.h>
#include <gtkmm/window.h>

namespace {

// A theme that gives the area's labels a larger font than the window's, as a theme may by the
// labels' names: each row is laid out in the font its label then shows, so no text is cut.
TEST(StatusLine, RowsAreLaidOutInTheFontsTheThemeGivesTheLabels) {
    UITEST_NEED_DISPLAY();
    // Only this test's window matches, so the style stays out of the other tests.
    Gtk::RC::parse_string("style \"marlix-test-large\" { font_name = \"Sans 30\" }\n"
                          "widget \"marlix-statusline-test*\" style \"marlix-test-large\"\n");
    Gtk::Window window;
    window.set_name("marlix-statusline-test");
    const TGlyphSet glyphs{};
    TStatusLine line(TFormScale{}, 440, glyphs);
    window.add(line);
    TStatusFacts facts;
    facts.size = "8 of 35 bytes";
    facts.server = "Servers show it as typed.";
    facts.game = "The game starts with the name in its config file, which this one does not "
                 "change until it is saved.";
    line.Show(facts);
    // As the main window does when it shows: the area is laid out once from then on.
    line.LayOutFromNowOn();
    window.show_all();
    uitest::Drain();
    for (Gtk::Label* label : {&line.Size(), &line.Server(), &line.Game()}) {
        int w = 0, h = 0;
        label->get_layout()->get_pixel_size(w, h);
        EXPECT_GE(label->get_allocation().get_height(), h) << label->get_text();
    }
}

} // namespace
