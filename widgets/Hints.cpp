#include "widgets/Hints.hpp"

#include "platform/ByteText.hpp"
#include "widgets/Form.hpp"
#include "widgets/Toolkit.hpp"

#include <gtkmm/alignment.h>
#include <gtkmm/box.h>
#include <gtkmm/tooltip.h>

namespace {

struct THint {
    int cellWidth = 0, cellHeight = 0; // 0: one tooltip for the whole control
    std::function<std::string(int column, int row)> text;
};

const char* const kHintKey = "marlix-hint";

THint* HintOf(Gtk::Widget& control) {
    return static_cast<THint*>(control.get_data(kHintKey));
}

void Install(Gtk::Widget& control, THint hint) {
    const bool first = !HintOf(control);
    control.set_data(kHintKey, new THint(std::move(hint)),
                     [](void* data) { delete static_cast<THint*>(data); });
    if (!first)
        return;
    // The tooltip is also the control's accessible description, so a screen reader tells what a
    // button does. A text that names the files of the moment is brought up to date whenever the
    // control is shown or gains the focus, and whenever GTK asks for the tooltip; only with an
    // accessibility layer, without which nobody can read it.
    const auto describe = [&control] {
        if (!AccessibilityLayerLoaded())
            return;
        const THint* hint = HintOf(control);
        const Glib::RefPtr<Atk::Object> accessible = control.get_accessible();
        if (hint && accessible && hint->cellWidth == 0)
            accessible->set_description(BytesToDisplay(hint->text(0, 0)));
    };
    describe();
    control.signal_map().connect(describe);
    control.signal_focus_in_event().connect(
        [describe](GdkEventFocus*) {
            describe();
            return false;
        },
        false);
    // has-tooltip alone asks GTK nothing now; the text is made when GTK asks for it.
    control.set_has_tooltip(true);
    control.signal_query_tooltip().connect(
        [&control](int x, int y, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
            const std::string text = HintAt(control, x, y);
            if (text.empty())
                return false;
            tooltip->set_text(BytesToDisplay(text));
            const THint* hint = HintOf(control);
            if (hint->cellWidth == 0 && control.get_accessible())
                control.get_accessible()->set_description(BytesToDisplay(text));
            if (hint->cellWidth > 0 && hint->cellHeight > 0)
                tooltip->set_tip_area(Gdk::Rectangle(x / hint->cellWidth * hint->cellWidth,
                                                     y / hint->cellHeight * hint->cellHeight,
                                                     hint->cellWidth, hint->cellHeight));
            return true;
        });
}

// The toolkit's one tooltip window for widget's screen, once a tooltip has made it.
Gtk::Window* TooltipWindow(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_name() == "gtk-tooltip" && window->get_screen()->gobj() == screen)
            return window;
    return nullptr;
}

// The toolkit pads a tooltip's text by its style's thickness; this pads it by that at scale.
void FitTooltip(Gtk::Window& tooltip, const TFormScale& scale) {
    // The style, and with it the toolkit's own padding, comes as the window is realized.
    gtk_widget_realize(GTK_WIDGET(tooltip.gobj()));
    auto* frame = dynamic_cast<Gtk::Alignment*>(tooltip.get_child());
    if (!frame)
        return;
    const int x = scale.Px(tooltip.get_style()->get_xthickness());
    const int y = scale.Px(tooltip.get_style()->get_ythickness());
    guint top = 0, bottom = 0, left = 0, right = 0;
    frame->get_padding(top, bottom, left, right);
    // Each move of the pointer asks again; only a change needs a new layout.
    if (int(top) != y || int(bottom) != y || int(left) != x || int(right) != x)
        frame->set_padding(y, y, x, x);
    if (auto* row = dynamic_cast<Gtk::Box*>(frame->get_child()); row && row->get_spacing() != x)
        row->set_spacing(x);
}

// Runs before any handler whenever a widget is asked for its tooltip, with the tooltip window
// not yet sized for it.
gboolean ScaleTooltipOf(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&params[0]));
    // Only a window made as a form has a scale; no wrapper is made for any other.
    const auto* form = dynamic_cast<const TForm*>(
        Glib::ObjectBase::_get_current_wrapper(G_OBJECT(gtk_widget_get_toplevel(widget))));
    if (Gtk::Window* tooltip = TooltipWindow(widget))
        FitTooltip(*tooltip, form ? form->Scale() : TFormScale());
    return TRUE; // stays for every later tooltip
}

const char* const kTooltipsScaledKey = "marlix-tooltips-scaled";

} // namespace

void ScaleTooltips() {
    // Remembered by the display, which every tooltip of the program is drawn on.
    GObject* display = G_OBJECT(gdk_display_get_default());
    if (!display || g_object_get_data(display, kTooltipsScaledKey))
        return;
    g_signal_add_emission_hook(g_signal_lookup("query-tooltip", GTK_TYPE_WIDGET), 0, ScaleTooltipOf,
                               nullptr, nullptr);
    g_object_set_data(display, kTooltipsScaledKey, GINT_TO_POINTER(1));
}

void SetHint(Gtk::Widget& control, std::function<std::string()> text) {
    Install(control, {0, 0, [text = std::move(text)](int, int) { return text(); }});
}

void SetHint(Gtk::Widget& control, const std::string& text) {
    SetHint(control, [text] { return text; });
}

void SetCellHint(Gtk::Widget& control, int cellWidth, int cellHeight,
                 std::function<std::string(int column, int row)> text) {
    Install(control, {cellWidth, cellHeight, std::move(text)});
}

std::string HintAt(Gtk::Widget& control, int x, int y) {
    const THint* hint = HintOf(control);
    if (!hint)
        return {};
    if (hint->cellWidth > 0 && hint->cellHeight > 0) {
        if (x < 0 || y < 0)
            return {};
        return hint->text(x / hint->cellWidth, y / hint->cellHeight);
    }
    return hint->text(0, 0);
}
