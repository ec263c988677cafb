#include "widgets/Swatch.hpp"

#include "widgets/Modifiers.hpp"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/cursor.h>
#include <gtk/gtk.h>

TSwatch::TSwatch() {
    set_relief(Gtk::RELIEF_NONE);
    // A click inserts into the name box, which keeps the focus; only Tab or the accessibility
    // layer focus a swatch.
    set_focus_on_click(false);
}

void TSwatch::SetBrushColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    red_ = red / 255.0;
    green_ = green / 255.0;
    blue_ = blue / 255.0;
    queue_draw();
}

Glib::RefPtr<Gdk::Window> TSwatch::EventWindow() {
    GdkWindow* input = gtk_button_get_event_window(gobj());
    return input ? Glib::wrap(GDK_WINDOW_OBJECT(input), true) : Glib::RefPtr<Gdk::Window>();
}

bool TSwatch::on_expose_event(GdkEventExpose*) {
    const Gtk::Allocation a = get_allocation();
    Cairo::RefPtr<Cairo::Context> cr = get_window()->create_cairo_context();
    cr->rectangle(a.get_x(), a.get_y(), a.get_width(), a.get_height());
    cr->set_source_rgb(0, 0, 0);
    cr->fill();
    cr->rectangle(a.get_x() + outline_, a.get_y() + outline_, a.get_width() - 2 * outline_,
                  a.get_height() - 2 * outline_);
    cr->set_source_rgb(red_, green_, blue_);
    cr->fill();
    if (has_focus())
        get_style()->paint_focus(get_window(), get_state(), a, *this, "button", a.get_x() + 3,
                                 a.get_y() + 3, a.get_width() - 6, a.get_height() - 6);
    return true;
}

namespace {

// The accessibility layer's click is a made-up press and release on the parent's window, which
// the button's own handlers turn into one click; the pointer's come on the swatch's window.
bool FromPointer(GtkButton* button, const GdkEventButton* event) {
    return event->window == gtk_button_get_event_window(button);
}

} // namespace

// The pointer's press neither sinks the button nor takes the focus; the release does the work.
bool TSwatch::on_button_press_event(GdkEventButton* event) {
    if (!FromPointer(gobj(), event))
        return Gtk::Button::on_button_press_event(event);
    return true;
}

bool TSwatch::on_button_release_event(GdkEventButton* event) {
    if (!FromPointer(gobj(), event))
        return Gtk::Button::on_button_release_event(event);
    if (OnMouseUp)
        OnMouseUp(static_cast<int>(event->button), static_cast<int>(event->x),
                  static_cast<int>(event->y));
    return true;
}

// Enter and Space insert at once, where a push button would sink for a moment first.
bool TSwatch::on_key_press_event(GdkEventKey* event) {
    switch (HeldModifiers(event->state) == 0 ? event->keyval : 0) {
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_ISO_Enter:
    case GDK_space:
    case GDK_KP_Space:
        clicked();
        return true;
    default:
        return Gtk::Button::on_key_press_event(event);
    }
}

void TSwatch::on_realize() {
    Gtk::Button::on_realize();
    if (Glib::RefPtr<Gdk::Window> input = EventWindow())
        input->set_cursor(Gdk::Cursor(Gdk::HAND2));
}

void TSwatch::on_clicked() {
    // What the swatch inserts into may take the focus; from the keyboard the next key goes on
    // along the swatches.
    const bool focused = is_focus();
    if (OnMouseUp)
        OnMouseUp(1, 0, 0);
    if (focused)
        grab_focus();
}
