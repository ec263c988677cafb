// The main window at 96 dpi with the default theme and font, pixel for pixel against a picture of
// it from before the status area and the fixes of its heading, name box and map (commit 4c15cbc,
// drawn by uitest::MainWindowShot as this test draws it). Only those places may differ. Needs an
// X display of depth 24, the toolkit's own theme and, as Debian's fonts-dejavu-core gives it,
// DejaVu Sans as the "Sans" font; without them the comparison would only measure those, and the
// test is skipped.
#include "tests/ui/MainWindowShot.hpp"

#include <algorithm>
#include <gdkmm/pixbuf.h>
#include <gtkmm/settings.h>
#include <iostream>
#include <pango/pangocairo.h>

namespace {

const char* const kBefore = MARLIX_SOURCE_DIR "/tests/fixtures/window/main-96dpi-4c15cbc.png";
const char* const kName = "^1Red^7Fox";

// Where widget lies in its toplevel's coordinates.
Gdk::Rectangle InWindow(Gtk::Widget& widget, int x, int y, int width, int height) {
    int left = 0, top = 0;
    widget.translate_coordinates(*widget.get_toplevel(), x, y, left, top);
    return Gdk::Rectangle(left, top, width, height);
}

Gdk::Rectangle InWindow(Gtk::Widget& widget) {
    const Gtk::Allocation a = widget.get_allocation();
    return InWindow(widget, 0, 0, a.get_width(), a.get_height());
}

bool Contains(const Gdk::Rectangle& r, int x, int y) {
    return x >= r.get_x() && y >= r.get_y() && x < r.get_x() + r.get_width() &&
           y < r.get_y() + r.get_height();
}

// The family the toolkit's default font is drawn in.
std::string SansFamily(Gtk::Widget& widget) {
    const Glib::RefPtr<Pango::Font> font =
        widget.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    return font ? std::string(font->describe().get_family()) : std::string();
}

struct TAllowed {
    const char* why;
    Gdk::Rectangle where;
};

TEST(MainWindowPixels, At96DpiOnlyTheStatusAreaAndTheFixesDiffer) {
    UITEST_NEED_DISPLAY();
    ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
    TModel model;
    model.SetGlyphs(uitest::SourceGlyphs());
    model.SetOAConfigFile({});
    std::optional<TWindows> windows;
    uitest::TDesktop desktop(96, "Sans 10");
    const TImage now = uitest::MainWindowShot(model, windows, kName);
    TfrmMain& window = windows->main;
    if (window.get_window()->get_depth() != 24)
        GTEST_SKIP() << "the X display's depth is " << window.get_window()->get_depth()
                     << ", the picture's 24";
    const Glib::ustring theme = Gtk::Settings::get_default()->property_gtk_theme_name();
    if (theme != "Raleigh")
        GTEST_SKIP() << "the desktop's theme is " << theme << ", the picture's the toolkit's own";
    if (SansFamily(window) != "DejaVu Sans")
        GTEST_SKIP() << "\"Sans\" is drawn in " << SansFamily(window)
                     << ", the picture in DejaVu Sans";
    const TImage before = PixbufToImage(Gdk::Pixbuf::create_from_file(kBefore));
    ASSERT_EQ(before.width, now.width) << "the window is as wide as it was";
    const int clientHeight = window.ClientArea().get_allocation().get_height();
    ASSERT_EQ(clientHeight, 342);
    ASSERT_GE(before.height, clientHeight);

    // The name box's text, which was selected whole as the box took the focus first.
    const Glib::RefPtr<Pango::Layout> text = window.edName.get_layout();
    int textX = 0, textY = 0;
    window.edName.get_layout_offsets(textX, textY);
    Pango::Rectangle ink, logical;
    text->get_pixel_extents(ink, logical);
    const int cell = kGlyphCell * window.Scale().glyphs;
    const auto mapCell = [&](int code) {
        return InWindow(window.shpChars, code % kCharMapColumns * cell,
                        code / kCharMapColumns * cell, cell, cell);
    };
    const TAllowed allowed[] = {
        {"the status area", Gdk::Rectangle(0, clientHeight, now.width, now.height)},
        {"the heading, which now has room for its last letter", InWindow(window.lblEnterName)},
        {"the name box's text, no longer selected whole",
         InWindow(window.edName, textX + logical.get_x(), textY + logical.get_y(),
                  logical.get_width(), logical.get_height())},
        {"the map's code 0, dimmed", mapCell(0)},
        {"the map's code 10, dimmed", mapCell(10)},
        {"the map's code 13, dimmed", mapCell(13)},
    };
    int outside = 0, inside = 0;
    std::vector<int> perPlace(std::size(allowed), 0);
    for (int y = 0; y < std::min(before.height, now.height); ++y)
        for (int x = 0; x < now.width; ++x) {
            if (now.At(x, y) == before.At(x, y))
                continue;
            bool mayDiffer = false;
            for (std::size_t i = 0; i < std::size(allowed); ++i)
                if (Contains(allowed[i].where, x, y)) {
                    ++perPlace[i];
                    mayDiffer = true;
                }
            if (mayDiffer) {
                ++inside;
            } else {
                if (outside < 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << " differs";
                ++outside;
            }
        }
    EXPECT_EQ(outside, 0) << "pixels that differ outside the places allowed to";
    std::cout << "Differing pixels: " << outside << " outside the places allowed, " << inside
              << " inside them";
    for (std::size_t i = 0; i < std::size(allowed); ++i)
        std::cout << "; " << allowed[i].why << ": " << perPlace[i];
    std::cout << "\n";
    // Each fix is there: its place differs.
    for (std::size_t i = 1; i < std::size(allowed); ++i)
        EXPECT_GT(perPlace[i], 0) << allowed[i].why;
}

} // namespace
