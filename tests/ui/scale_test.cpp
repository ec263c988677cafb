// The windows at the screen's resolution and the desktop's font: the main window's sizes follow
// both, the game's glyphs are enlarged pixel for pixel by the whole factor that fits, and no
// character of any caption lies outside its label or the window. Needs an X display and the glyph
// set in chars/ of the source tree.
#include "app/Startup.hpp"
#include "model/Model.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/MessageBox.hpp"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/settings.h>
#include <optional>
#include <sstream>

namespace {

using uitest::Drain;
using uitest::TDesktop;

// Where widget lies in its toplevel's coordinates.
Gdk::Rectangle InWindow(Gtk::Widget& widget) {
    const Gtk::Allocation a = widget.get_allocation();
    int x = 0, y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    return Gdk::Rectangle(x, y, a.get_width(), a.get_height());
}

bool Inside(const Gdk::Rectangle& box, const Gdk::Rectangle& area) {
    return box.get_x() >= area.get_x() && box.get_y() >= area.get_y() &&
           box.get_x() + box.get_width() <= area.get_x() + area.get_width() &&
           box.get_y() + box.get_height() <= area.get_y() + area.get_height();
}

std::string Describe(const Gdk::Rectangle& r) {
    std::ostringstream s;
    s << r.get_width() << "x" << r.get_height() << " at " << r.get_x() << "," << r.get_y();
    return s.str();
}

// Every shown label under widget: each character's box as drawn lies inside the label's
// allocation, and that inside the window's client area.
void ExpectCaptionsInside(Gtk::Widget& widget, const Gdk::Rectangle& client,
                          const std::string& what) {
    if (!widget.get_visible())
        return;
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && !label->get_text().empty()) {
        const Gdk::Rectangle own = InWindow(*label);
        EXPECT_TRUE(Inside(own, client))
            << what << ": \"" << label->get_text() << "\" is " << Describe(own);
        const Glib::RefPtr<Pango::Layout> layout = label->get_layout();
        int offsetX = 0, offsetY = 0;
        label->get_layout_offsets(offsetX, offsetY);
        const Gtk::Allocation a = label->get_allocation();
        const Gdk::Rectangle allocation(a.get_x(), a.get_y(), a.get_width(), a.get_height());
        const Glib::ustring text = layout->get_text();
        for (auto it = text.begin(); it != text.end(); ++it) {
            const int index = static_cast<int>(it.base() - text.begin().base());
            const Pango::Rectangle pos = layout->index_to_pos(index);
            // Whole pixels the box touches; a zero-width character (a line's end) has none.
            const int left =
                PANGO_PIXELS_FLOOR(std::min(pos.get_x(), pos.get_x() + pos.get_width()));
            const int right =
                PANGO_PIXELS_CEIL(std::max(pos.get_x(), pos.get_x() + pos.get_width()));
            const int top = PANGO_PIXELS_FLOOR(pos.get_y());
            const int bottom = PANGO_PIXELS_CEIL(pos.get_y() + pos.get_height());
            const Gdk::Rectangle box(offsetX + left, offsetY + top, right - left, bottom - top);
            EXPECT_TRUE(Inside(box, allocation))
                << what << ": character " << index << " of \"" << text << "\" lies at "
                << Describe(box) << ", its label at " << Describe(allocation);
        }
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            ExpectCaptionsInside(*child, client, what);
}

class ScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UITEST_NEED_DISPLAY();
        ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
        model.SetGlyphs(uitest::SourceGlyphs());
        model.SetOAConfigFile({});
    }

    // The main window made and shown on the desktop as it is now, holding name.
    TfrmMain& Show(const std::string& name) {
        windows.reset();
        model.SetPlayerName({});
        windows.emplace(model, uitest::NoGames());
        TfrmMain& window = windows->main;
        window.edName.SetText(name);
        uitest::ShowAndWait(window);
        Drain();
        return window;
    }

    TModel model;
    std::optional<TWindows> windows;
};

TEST_F(ScaleTest, TheScaleFollowsTheResolutionAndTheFont) {
    struct TCase {
        double dpi, points, layout;
        int glyphs;
    } const cases[] = {
        {96, 10, 1, 1},    {100, 10, 1, 1}, // a resolution from the monitor's size
        {72, 8, 1, 1},     {144, 10, 1.5, 1}, {192, 10, 2, 2}, {288, 10, 3, 3},
        {96, 11, 1.25, 1}, {96, 18, 2, 2},    {192, 14, 3, 3}, {120, 10, 1.25, 1},
    };
    for (const TCase& c : cases) {
        const TFormScale scale = TFormScale::For(c.dpi, c.points);
        EXPECT_DOUBLE_EQ(scale.layout, c.layout) << c.dpi << " dpi, " << c.points << " pt";
        EXPECT_EQ(scale.glyphs, c.glyphs) << c.dpi << " dpi, " << c.points << " pt";
    }
}

// At each resolution and font the window is its designed size at its scale, the glyphs of the
// preview and the map are the 96-dpi ones enlarged pixel for pixel, and every caption fits.
TEST_F(ScaleTest, TheMainWindowScalesAndItsCaptionsFit) {
    TImage preview96, map96;
    {
        TDesktop desktop(96, "Sans 10");
        TfrmMain& window = Show("^1Red^7Fox");
        preview96 = uitest::ScreenPixels(window.shpPrv);
        map96 = uitest::ScreenPixels(window.shpChars);
    }
    for (const int dpi : {96, 144, 192}) {
        for (const int points : {8, 10, 12, 14, 16, 18}) {
            const std::string font = "Sans " + std::to_string(points);
            TDesktop desktop(dpi, font);
            const TFormScale scale = TFormScale::For(dpi, points);
            const std::string what = std::to_string(dpi) + " dpi, " + font;
            TfrmMain& window = Show("^1Red^7Fox");
            EXPECT_EQ(window.ClientArea().get_allocation().get_width(), scale.Px(440)) << what;
            EXPECT_EQ(window.ClientArea().get_allocation().get_height(), scale.Px(342)) << what;
            Gdk::Rectangle client(0, 0, window.get_allocation().get_width(),
                                  window.get_allocation().get_height());
            ExpectCaptionsInside(window, client, what);

            const int f = scale.glyphs;
            const TImage preview = uitest::ScreenPixels(window.shpPrv);
            const TImage map = uitest::ScreenPixels(window.shpChars);
            ASSERT_EQ(map.width, map96.width * f) << what;
            ASSERT_EQ(map.height, map96.height * f) << what;
            int wrong = 0;
            for (int y = 0; y < map.height; ++y)
                for (int x = 0; x < map.width; ++x)
                    wrong += !(map.At(x, y) == map96.At(x / f, y / f));
            EXPECT_EQ(wrong, 0) << what << ": pixels of the map not its 96-dpi ones enlarged";
            // The preview's glyphs, in its middle, are the 96-dpi ones enlarged; at 1.5 times
            // the panel is wider than the glyphs' 1x drawing needs, and they stay centred.
            ASSERT_EQ(preview.width, scale.Px(424)) << what;
            if (scale.layout == f) {
                wrong = 0;
                for (int y = 0; y < preview.height; ++y)
                    for (int x = 0; x < preview.width; ++x)
                        wrong += !(preview.At(x, y) == preview96.At(x / f, y / f));
                EXPECT_EQ(wrong, 0) << what << ": pixels of the preview not its 96-dpi ones";
            }
        }
    }
}

// A name in the game's colours, one code before each letter in turn, as the name tool makes it.
std::string ColouredInTurn(const std::string& text) {
    std::string out;
    int colour = 1;
    for (char c : text) {
        if (c != ' ') {
            out += "^" + std::to_string(colour);
            colour = colour % 7 + 1;
        }
        out += c;
    }
    return out;
}

// While a name is typed and changed, at every resolution and font, the status area keeps its
// height and every character of its words inside its labels and the window.
TEST_F(ScaleTest, TheStatusAreaHoldsItsWordsAndKeepsItsHeight) {
    const std::string names[] = {
        "",
        "B",
        "Bob",
        "   Bob    Smith",
        "^1RedRocket^7WithAVeryLongNameTail123", // 39 bytes
        ColouredInTurn("Rainbow Warrior"),
        "^1Red^7Fox",
        "^1R;",
        std::string(40, '%'),
        std::string(700, 'a'),
    };
    for (const int dpi : {96, 144, 192}) {
        for (const int points : {8, 10, 12, 14, 16, 18}) {
            const std::string font = "Sans " + std::to_string(points);
            TDesktop desktop(dpi, font);
            TfrmMain& window = Show("");
            int width = 0, height = 0;
            window.get_size(width, height);
            for (const std::string& name : names) {
                const std::string what =
                    std::to_string(dpi) + " dpi, " + font + ", name \"" + name + "\"";
                window.edName.SetText(name);
                Drain();
                int nowWidth = 0, nowHeight = 0;
                window.get_size(nowWidth, nowHeight);
                EXPECT_EQ(nowWidth, width) << what;
                EXPECT_EQ(nowHeight, height) << what;
                ExpectCaptionsInside(window.stStatus, Gdk::Rectangle(0, 0, nowWidth, nowHeight),
                                     what);
            }
        }
    }
}

// The other windows are their designed client size at the scale, and every caption fits.
TEST_F(ScaleTest, TheDialogsScaleAndTheirCaptionsFit) {
    model.AddFavorite("^1Red^7Fox");
    for (const int dpi : {96, 144, 192}) {
        for (const int points : {8, 10, 14, 18}) {
            const std::string font = "Sans " + std::to_string(points);
            TDesktop desktop(dpi, font);
            const TFormScale scale = TFormScale::For(dpi, points);
            windows.reset();
            windows.emplace(model, uitest::NoGames());
            struct TDialog {
                TForm& window;
                int width, height;
            } const dialogs[] = {
                {windows->dialogs.Fav(), 459, 459},
                {windows->dialogs.Cfg(), 494, 161},
                {windows->dialogs.ModSelect(), 473, 369},
                {windows->dialogs.About(), 354, 359},
            };
            for (const TDialog& d : dialogs) {
                const std::string what =
                    d.window.get_title() + " at " + std::to_string(dpi) + " dpi, " + font;
                uitest::ShowAndWait(d.window);
                Drain();
                const Gtk::Allocation client = d.window.ClientArea().get_allocation();
                EXPECT_GE(client.get_width(), scale.Px(d.width)) << what;
                EXPECT_GE(client.get_height(), scale.Px(d.height)) << what;
                ExpectCaptionsInside(d.window,
                                     Gdk::Rectangle(0, 0, d.window.get_allocation().get_width(),
                                                    d.window.get_allocation().get_height()),
                                     what);
                d.window.hide();
            }
        }
    }
}

} // namespace

namespace {

// A message box's sizes as drawn: its icon, where the icon and the text start, and its "OK"
// button's size and distance to the box's lower right corner.
struct TBoxSizes {
    int iconWidth = 0, iconHeight = 0, iconLeft = 0, iconTop = 0, textGap = 0;
    int buttonHeight = 0, buttonWidth = 0, buttonRight = 0, buttonBottom = 0;
    int buttonFrame = 0; // the button's height less its caption's
};

// The sizes of a box as it shows, looked at once it is on screen; a box that never comes on screen
// is closed after five seconds with its sizes unknown (0).
TBoxSizes ShownBoxSizes() {
    TBoxSizes sizes;
    int looks = 0;
    Glib::signal_timeout().connect(
        [&] {
            Drain();
            ++looks;
            for (Gtk::Window* top : Gtk::Window::list_toplevels()) {
                auto* box = dynamic_cast<Gtk::MessageDialog*>(top);
                if (box && !box->get_mapped() && looks >= 250) {
                    box->response(0);
                    return false;
                }
                if (!box || !box->get_mapped())
                    continue;
                auto* icon = dynamic_cast<Gtk::Image*>(box->get_image());
                const Gdk::Rectangle at = InWindow(*icon);
                if (icon->get_storage_type() == Gtk::IMAGE_PIXBUF) {
                    sizes.iconWidth = icon->get_pixbuf()->get_width();
                    sizes.iconHeight = icon->get_pixbuf()->get_height();
                } else if (icon->get_storage_type() == Gtk::IMAGE_STOCK) {
                    Gtk::StockID stock;
                    Gtk::IconSize size;
                    icon->get_stock(stock, size);
                    Gtk::IconSize::lookup(size, sizes.iconWidth, sizes.iconHeight);
                }
                sizes.iconLeft = at.get_x() + (at.get_width() - sizes.iconWidth) / 2;
                sizes.iconTop = at.get_y();
                for (Gtk::Widget* child : box->get_message_area()->get_children())
                    if (auto* text = dynamic_cast<Gtk::Label*>(child); text && text->get_visible())
                        sizes.textGap = InWindow(*text).get_x() - (at.get_x() + at.get_width());
                for (Gtk::Widget* child : box->get_action_area()->get_children()) {
                    const Gdk::Rectangle button = InWindow(*child);
                    sizes.buttonWidth = button.get_width();
                    sizes.buttonHeight = button.get_height();
                    if (auto* caption =
                            dynamic_cast<Gtk::Label*>(static_cast<Gtk::Bin*>(child)->get_child())) {
                        int width = 0, height = 0;
                        caption->get_layout()->get_pixel_size(width, height);
                        sizes.buttonFrame = button.get_height() - height;
                    }
                    sizes.buttonRight =
                        box->get_allocation().get_width() - button.get_x() - button.get_width();
                    sizes.buttonBottom =
                        box->get_allocation().get_height() - button.get_y() - button.get_height();
                }
                box->response(0);
                return false;
            }
            return true;
        },
        20);
    PresentMessageBox("Caption", "Text", TMsgKind::Warning, {"OK"});
    return sizes;
}

// A message box is drawn at the windows' scale: at 192 dpi, or with a font of 18 points, its icon
// and every border, spacing and button size are twice those at 96 dpi with Sans 10; at 144 dpi one
// and a half times, the icon staying at the whole factor 1. Its text is in the desktop's font,
// which grows by itself.
TEST_F(ScaleTest, MessageBoxesScaleWithTheWindows) {
    TBoxSizes at96;
    {
        TDesktop desktop(96, "Sans 10");
        at96 = ShownBoxSizes();
    }
    ASSERT_EQ(at96.iconWidth, 48);
    ASSERT_GT(at96.buttonFrame, 0);
    const struct { int dpi, points; } cases[] = {{144, 10}, {192, 10}, {96, 18}};
    for (const auto& c : cases) {
        TDesktop desktop(c.dpi, "Sans " + std::to_string(c.points));
        const TFormScale scale = TFormScale::For(c.dpi, c.points);
        const TBoxSizes sizes = ShownBoxSizes();
        const std::string what = std::to_string(c.dpi) + " dpi, Sans " + std::to_string(c.points);
        EXPECT_EQ(sizes.iconWidth, 48 * scale.glyphs) << what;
        EXPECT_EQ(sizes.iconHeight, 48 * scale.glyphs) << what;
        // A distance is the sum of a few borders, each rounded to a whole pixel on its own.
        const int rounding = scale.layout == scale.glyphs ? 0 : 2;
        const std::pair<int, int> distances[] = {
            {sizes.iconLeft, at96.iconLeft},       {sizes.iconTop, at96.iconTop},
            {sizes.textGap, at96.textGap},         {sizes.buttonWidth, at96.buttonWidth},
            {sizes.buttonRight, at96.buttonRight}, {sizes.buttonBottom, at96.buttonBottom},
        };
        for (const auto& [now, designed] : distances)
            EXPECT_NEAR(now, scale.Px(designed), rounding)
                << what << ": " << designed << " at 96 dpi";
        // Around its caption, which is as high as the font makes it, the button is at least as
        // large as the scale makes it; more where its least height asks for more.
        EXPECT_GE(sizes.buttonFrame, scale.Px(at96.buttonFrame) - rounding) << what;
    }
}

} // namespace

namespace {

// The toolkit's tooltip window while it shows, or null.
Gtk::Window* ShownTooltip() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_name() == "gtk-tooltip" && window->get_mapped())
            return window;
    return nullptr;
}

// Where the text of control's tooltip lies in the tooltip, shown as Ctrl+F1 shows it.
Gdk::Rectangle TooltipTextOf(Gtk::Widget& control) {
    control.grab_focus();
    gboolean handled = FALSE;
    g_signal_emit_by_name(control.gobj(), "show-help", GTK_WIDGET_HELP_TOOLTIP, &handled);
    Drain();
    Gdk::Rectangle text;
    if (Gtk::Window* tooltip = ShownTooltip()) {
        std::vector<Gtk::Widget*> open{tooltip};
        while (!open.empty()) {
            Gtk::Widget* widget = open.back();
            open.pop_back();
            if (auto* label = dynamic_cast<Gtk::Label*>(widget); label && label->get_visible())
                text = InWindow(*label);
            if (auto* container = dynamic_cast<Gtk::Container*>(widget))
                for (Gtk::Widget* child : container->get_children())
                    open.push_back(child);
        }
        const Gtk::Allocation whole = tooltip->get_allocation();
        // The distances to the right and lower edges, as width and height.
        text = Gdk::Rectangle(text.get_x(), text.get_y(),
                              whole.get_width() - text.get_x() - text.get_width(),
                              whole.get_height() - text.get_y() - text.get_height());
    }
    g_signal_emit_by_name(control.gobj(), "show-help", GTK_WIDGET_HELP_TOOLTIP, &handled);
    Drain();
    return text;
}

// A tooltip's text is padded at its window's scale: twice the toolkit's padding at 192 dpi, one
// and a half times at 144 dpi, the toolkit's own at 96 dpi, also after a larger one was shown;
// for a tooltip of ours and for one the toolkit makes from a control's tooltip text.
TEST_F(ScaleTest, TooltipsArePaddedAtTheirWindowsScale) {
    int padding = -1;
    for (const int dpi : {96, 192, 144, 96}) {
        TDesktop desktop(dpi, "Sans 10");
        const TFormScale scale = TFormScale::For(dpi, 10);
        TfrmMain& window = Show("");
        TfrmCfg& settings = windows->dialogs.Cfg();
        uitest::ShowAndWait(settings); // its tick's tooltip text comes with each showing
        Drain();
        const std::pair<const char*, Gtk::Widget*> controls[] = {
            {"Clear", &window.btnClear},
            {"the settings' tick", &settings.cbLocalCfg},
        };
        for (const auto& [name, control] : controls) {
            const Gdk::Rectangle text = TooltipTextOf(*control);
            const std::string what = std::string(name) + " at " + std::to_string(dpi) + " dpi";
            ASSERT_TRUE(ShownTooltip() == nullptr)
                << what << ": the tooltip went on the second press";
            if (padding < 0)
                padding = text.get_x();
            ASSERT_GT(padding, 0) << what;
            EXPECT_EQ(text.get_x(), scale.Px(padding)) << what;
            EXPECT_EQ(text.get_y(), scale.Px(padding)) << what;
            EXPECT_EQ(text.get_width(), scale.Px(padding)) << what;
            EXPECT_EQ(text.get_height(), scale.Px(padding)) << what;
        }
        settings.hide();
    }
}

} // namespace
