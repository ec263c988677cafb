// A text cell that paints its text as a picture, while it stays a text cell to the accessibility
// layer, which keeps reading the text itself.
#pragma once

#include "platform/Image.hpp"

#include <functional>
#include <gtkmm/cellrenderertext.h>
#include <string>

// Draws the cell's bytes onto canvas, which holds the cell's size filled with the row's opaque
// background: the base colour, or the highlight of a selected row.
using TCellPainter = std::function<void(const std::string& text, TImage& canvas)>;

class TPaintedTextCell : public Gtk::CellRendererText {
  public:
    TPaintedTextCell();

    // Without a painter the cell draws its text as usual. Rows are at least minHeight pixels
    // tall inside the cell's padding.
    void SetPainter(TCellPainter painter, int minHeight);

  protected:
    void get_size_vfunc(Gtk::Widget& widget, const Gdk::Rectangle* cell_area, int* x_offset,
                        int* y_offset, int* width, int* height) const override;
    void render_vfunc(const Glib::RefPtr<Gdk::Drawable>& window, Gtk::Widget& widget,
                      const Gdk::Rectangle& background_area, const Gdk::Rectangle& cell_area,
                      const Gdk::Rectangle& expose_area, Gtk::CellRendererState flags) override;

  private:
    TCellPainter painter_;
    int minHeight_ = 0;
};
