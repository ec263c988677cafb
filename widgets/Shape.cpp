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
    // There is no GDK window before realization; in that case on_realize applies the cursor from
    // the flag.
    if (Glib::RefPtr<Gdk::Window> window = get_window()) {
        window->set_cursor(Gdk::Cursor(Gdk::HAND2));
    }
}

void TShape::Invalidate() {
    queue_draw();
}

void TShape::Repaint() {
    if (Glib::RefPtr<Gdk::Window> window = get_window()) {
        // process_updates runs the expose before returning, whereas queue_draw leaves it to the
        // main loop.
        window->invalidate(false);
        window->process_updates(false);
    }
}

void TShape::SetPixelScale(int factor) {
    factor_ = std::max(1, factor);
    Invalidate();
}

void TShape::SetFocusable() {
    set_can_focus(true);
    add_events(Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
}

bool TShape::on_key_press_event(GdkEventKey* event) {
    const unsigned modifiers = HeldModifiers(event->state);
    if (OnKeyDown && OnKeyDown(event->keyval, modifiers))
        return true;
    // A key the callback declines goes on to GTK's default handling.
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
        const int edge = factor_;
        if (size.get_width() > 2 * edge && size.get_height() > 2 * edge) {
            cr->rectangle(edge, edge, size.get_width() - 2 * edge, size.get_height() - 2 * edge);
            cr->set_source_rgb(brush_.red / 255.0, brush_.green / 255.0, brush_.blue / 255.0);
            cr->fill();
        }
        return true;
    }
    TImage canvas((size.get_width() + factor_ - 1) / factor_,
                  (size.get_height() + factor_ - 1) / factor_);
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
    if (factor_ > 1) {
        cr->scale(factor_, factor_);
        cr->set_source(ImageToSurface(canvas), 0, 0);
        Cairo::RefPtr<Cairo::SurfacePattern> pattern =
            Cairo::RefPtr<Cairo::SurfacePattern>::cast_dynamic(cr->get_source());
        pattern->set_filter(Cairo::FILTER_NEAREST);
    } else {
        cr->set_source(ImageToSurface(canvas), 0, 0);
    }
    cr->paint();
    return true;
}

bool TShape::on_button_release_event(GdkEventButton* event) {
    if (OnMouseUp) {
        // Truncated toward zero, as the toolkit's own positions are.
        OnMouseUp(static_cast<int>(event->button), static_cast<int>(event->x / factor_),
                  static_cast<int>(event->y / factor_));
    }
    return true;
}
