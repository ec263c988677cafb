// Reading a window's layout back from its real widgets: where each control sits, the pixel height
// of the font it draws its text in, and the tab order. Needs an X display and a shown window.
#pragma once

#include "widgets/Form.hpp"
#include "ui/UiTest.hpp"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/treeview.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace uitest {

// A row of a window's layout table: the caption (as the accessibility bus names the control; null
// for none), place and size in the client area, and the font's cell height in pixels (0 for a
// control without text). A caption sized to its text (fitsText) keeps left, top and height and is
// as wide as its text needs, which may differ from the table's width.
struct TControlLayout {
    const char* name;
    const char* caption;
    int left, top, width, height;
    int font;
    bool fitsText = false;
};

// The widget that draws a control's text: the control itself when it is a label, an edit box or
// a list, else the first of these inside it (a button's caption, a grid's list).
inline Gtk::Widget* TextWidget(Gtk::Widget& control) {
    if (dynamic_cast<Gtk::Label*>(&control) || dynamic_cast<Gtk::Entry*>(&control) ||
        dynamic_cast<Gtk::TreeView*>(&control))
        return &control;
    if (auto* container = dynamic_cast<Gtk::Container*>(&control)) {
        for (Gtk::Widget* child : container->get_children()) {
            if (Gtk::Widget* found = TextWidget(*child))
                return found;
        }
    }
    return nullptr;
}

// Ascent plus descent, in pixels, of the font widget draws in, as the font defines them: with
// metrics hinting on, the toolkit rounds each up to a whole pixel, which adds up to a pixel.
inline double FontCellHeight(Gtk::Widget& widget) {
    Glib::RefPtr<Pango::Context> context = widget.create_pango_context();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context->gobj(), options);
    cairo_font_options_destroy(options);
    Pango::FontMetrics metrics = context->get_metrics(widget.get_style()->get_font());
    return double(metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
}

// A font set in pixels, not the desktop's default in points (which may come close to 16 pixels),
// close enough to the height that a font a pixel off fails.
inline void ExpectFontHeight(Gtk::Widget& widget, int height, const std::string& what) {
    EXPECT_TRUE(widget.get_style()->get_font().get_size_is_absolute()) << what;
    EXPECT_NEAR(FontCellHeight(widget), height, 0.25) << what;
}

// Caption, client size and border kind of a shown window.
inline void ExpectWindow(TForm& form, const std::string& caption, int width, int height,
                         bool resizable) {
    EXPECT_EQ(form.get_title(), caption);
    const Gtk::Allocation client = form.ClientArea().get_allocation();
    EXPECT_EQ(client.get_width(), width) << caption;
    EXPECT_EQ(client.get_height(), height) << caption;
    EXPECT_EQ(form.get_resizable(), resizable) << caption;
}

inline void ExpectLayout(TForm& form, const std::vector<TControlLayout>& table) {
    for (const TControlLayout& c : table) {
        Gtk::Widget* control = FindChild(form.ClientArea(), c.name);
        ASSERT_NE(control, nullptr) << c.name;
        const Gtk::Allocation a = control->get_allocation();
        EXPECT_EQ(a.get_x(), c.left) << c.name;
        EXPECT_EQ(a.get_y(), c.top) << c.name;
        EXPECT_EQ(a.get_height(), c.height) << c.name;
        if (!c.fitsText) {
            EXPECT_EQ(a.get_width(), c.width) << c.name;
        }
        if (c.caption) {
            EXPECT_EQ(control->get_accessible()->get_name(), c.caption) << c.name;
        }
        if (c.font == 0)
            continue;
        Gtk::Widget* text = TextWidget(*control);
        ASSERT_NE(text, nullptr) << c.name << " shows no text";
        ExpectFontHeight(*text, c.font, c.name);
        if (auto* label = dynamic_cast<Gtk::Label*>(text)) {
            int width = 0, height = 0;
            label->get_layout()->get_pixel_size(width, height);
            EXPECT_GE(label->get_allocation().get_width(), width) << c.name << " cuts its caption";
        }
    }
}

// Widget names of the client area's focus chain, in order.
inline std::vector<std::string> TabOrder(TForm& form) {
    std::vector<std::string> names;
    for (Gtk::Widget* w : form.ClientArea().get_focus_chain())
        names.push_back(w->get_name());
    return names;
}

} // namespace uitest
