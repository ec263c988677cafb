#include "widgets/Hints.hpp"

#include "platform/ByteText.hpp"
#include "widgets/Toolkit.hpp"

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

} // namespace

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
