/*
 * Renders a list cell by giving a painter callback an in-memory canvas and copying the result to
 * the window. The stock text renderer still measures the cell, and also draws it when there is no
 * painter or no area to paint. SetPainter takes the callback together with the minimum height,
 * because sizing applies that height only while a painter is set.
 */
#include "widgets/PaintedTextCell.hpp"

#include "platform/Blend.hpp"
#include "platform/ByteText.hpp"
#include "widgets/CairoImage.hpp"

#include <algorithm>
#include <gtkmm/style.h>
#include <gtkmm/widget.h>

// Passing the typeid to ObjectBase registers a GType for this class, which the drawn property
// needs so that a model column can be bound to it.
TPaintedTextCell::TPaintedTextCell()
    : Glib::ObjectBase(typeid(TPaintedTextCell)), Gtk::CellRendererText(), drawn_(*this, "drawn") {}

void TPaintedTextCell::SetPainter(TCellPainter painter, int minHeight) {
    painter_ = std::move(painter);
    minHeight_ = minHeight;
}

void TPaintedTextCell::get_size_vfunc(Gtk::Widget& widget, const Gdk::Rectangle* cell_area,
                                      int* x_offset, int* y_offset, int* width, int* height) const {
    Gtk::CellRendererText::get_size_vfunc(widget, cell_area, x_offset, y_offset, width, height);
    // The caller may pass a null height. Padding counts above and below: a minimum of 20 with ypad
    // 2 gives at least 24.
    if (painter_ && height)
        *height = std::max(*height, minHeight_ + 2 * static_cast<int>(property_ypad()));
}

// The tree view has filled the row with the same colours before the cells are drawn: the base
// colour, or for a selected row the highlight of a focused view or the paler one of a view
// without focus.
void TPaintedTextCell::render_vfunc(const Glib::RefPtr<Gdk::Drawable>& window, Gtk::Widget& widget,
                                    const Gdk::Rectangle& background_area,
                                    const Gdk::Rectangle& cell_area,
                                    const Gdk::Rectangle& expose_area,
                                    Gtk::CellRendererState flags) {
    if (!painter_ || cell_area.get_width() <= 0 || cell_area.get_height() <= 0) {
        Gtk::CellRendererText::render_vfunc(window, widget, background_area, cell_area, expose_area,
                                            flags);
        return;
    }
    Gtk::StateType state = Gtk::STATE_NORMAL;
    if (!widget.is_sensitive())
        state = Gtk::STATE_INSENSITIVE;
    else if (flags & Gtk::CELL_RENDERER_SELECTED)
        state = widget.has_focus() ? Gtk::STATE_SELECTED : Gtk::STATE_ACTIVE;
    const Gdk::Color base = widget.get_style()->get_base(state);
    TImage canvas(cell_area.get_width(), cell_area.get_height());
    // GDK colours have 16 bits a channel, so the shift keeps the high byte: 0xFFFF becomes 255.
    Fill(canvas, TBGRAPixel{static_cast<std::uint8_t>(base.get_blue() >> 8),
                            static_cast<std::uint8_t>(base.get_green() >> 8),
                            static_cast<std::uint8_t>(base.get_red() >> 8), 255});
    const Glib::ustring drawn = drawn_.get_value();
    painter_(DisplayToBytes(drawn.empty() ? property_text().get_value() : drawn), canvas);

    Cairo::RefPtr<Cairo::Context> cr = window->create_cairo_context();
    // Only the exposed part reaches the window, though the canvas covers the whole cell.
    cr->rectangle(expose_area.get_x(), expose_area.get_y(), expose_area.get_width(),
                  expose_area.get_height());
    cr->clip();
    cr->set_source(ImageToSurface(canvas), cell_area.get_x(), cell_area.get_y());
    cr->paint();
}
