#include "widgets/Shape.hpp"

#include "widgets/CairoImage.hpp"
#include "widgets/Modifiers.hpp"

#include <algorithm>
#include <gdkmm/cursor.h>
#include <gdkmm/window.h>

TShape::TShape() {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
}

void TShape::SetBrushColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    brush_ = TBGRAPixel{blue, green, red, 255};
    Invalidate();
}

void TShape::SetHandCursor() {
    handCursor_ = true;
    if (Glib::RefPtr<Gdk::Window> window = get_window()) {
        window->set_cursor(Gdk::Cursor(Gdk::HAND2));
    }
}

void TShape::Invalidate() {
    queue_draw();
}

void TShape::Repaint() {
    if (Glib::RefPtr<Gdk::Window> window = get_window()) {
        window->invalidate(false);
        window->process_updates(false);
    }
}

void TShape::SetFocusable() {
    set_can_focus(true);
    add_events(Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
}

bool TShape::on_key_press_event(GdkEventKey* event) {
    const unsigned modifiers = HeldModifiers(event->state);
    if (OnKeyDown && OnKeyDown(event->keyval, modifiers))
        return true;
    return Gtk::DrawingArea::on_key_press_event(event);
}

bool TShape::on_focus_in_event(GdkEventFocus* event) {
    Invalidate();
    return Gtk::DrawingArea::on_focus_in_event(event);
}

bool TShape::on_focus_out_event(GdkEventFocus* event) {
    Invalidate();
    return Gtk::DrawingArea::on_focus_out_event(event);
}

void TShape::on_realize() {
    Gtk::DrawingArea::on_realize();
    if (handCursor_) {
        get_window()->set_cursor(Gdk::Cursor(Gdk::HAND2));
    }
}

bool TShape::on_expose_event(GdkEventExpose* event) {
    const Gtk::Allocation size = get_allocation();
    Cairo::RefPtr<Cairo::Context> cr = get_window()->create_cairo_context();
    cr->rectangle(event->area.x, event->area.y, event->area.width, event->area.height);
    cr->clip();
    if (!OnPaint) {
        // Fill and outline alone need no pixels of our own: whole pixels in opaque colours come
        // out the same drawn straight.
        cr->set_source_rgb(0, 0, 0);
        cr->paint();
        if (size.get_width() > 2 && size.get_height() > 2) {
            cr->rectangle(1, 1, size.get_width() - 2, size.get_height() - 2);
            cr->set_source_rgb(brush_.red / 255.0, brush_.green / 255.0, brush_.blue / 255.0);
            cr->fill();
        }
        return true;
    }
    TImage canvas(size.get_width(), size.get_height());
    const TBGRAPixel outline{0, 0, 0, 255};
    // Each pixel once: the outline's rows, then each row between them edge, brush, edge.
    for (int y = 0; y < canvas.height; ++y) {
        TBGRAPixel* row = &canvas.At(0, y);
        if (y == 0 || y == canvas.height - 1 || canvas.width <= 2) {
            std::fill_n(row, canvas.width, outline);
            continue;
        }
        row[0] = row[canvas.width - 1] = outline;
        std::fill_n(row + 1, canvas.width - 2, brush_);
    }
    OnPaint(canvas);
    cr->set_source(ImageToSurface(canvas), 0, 0);
    cr->paint();
    return true;
}

bool TShape::on_button_release_event(GdkEventButton* event) {
    if (OnMouseUp) {
        OnMouseUp(static_cast<int>(event->button), static_cast<int>(event->x),
                  static_cast<int>(event->y));
    }
    return true;
}
