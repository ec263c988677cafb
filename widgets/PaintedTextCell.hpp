// A text cell that paints its text as a picture, while it stays a text cell to the accessibility
// layer, which keeps reading the text itself.
#pragma once

#include "platform/Image.hpp"

#include <functional>
#include <glibmm/property.h>
#include <gtkmm/cellrenderertext.h>
#include <string>

// Draws the cell's bytes onto canvas, which holds the cell's size filled with the row's opaque
// background: the base colour, or the highlight of a selected row.
using TCellPainter = std::function<void(const std::string& text, TImage& canvas)>;
// What the accessibility layer reads for a cell's bytes: the text as a player would say it.
using TCellSpeech = std::function<std::string(const std::string& bytes)>;

class TPaintedTextCell : public Gtk::CellRendererText {
  public:
    TPaintedTextCell();

    // Without a painter the cell draws its text as usual. Rows are at least minHeight pixels
    // tall inside the cell's padding.
    void SetPainter(TCellPainter painter, int minHeight);
    // What the painter draws, as display text; when empty it draws the cell's text. The text
    // property then holds what the accessibility layer reads.
    Glib::PropertyProxy<Glib::ustring> property_drawn() { return drawn_.get_proxy(); }

  protected:
    void get_size_vfunc(Gtk::Widget& widget, const Gdk::Rectangle* cell_area, int* x_offset,
                        int* y_offset, int* width, int* height) const override;
    void render_vfunc(const Glib::RefPtr<Gdk::Drawable>& window, Gtk::Widget& widget,
                      const Gdk::Rectangle& background_area, const Gdk::Rectangle& cell_area,
                      const Gdk::Rectangle& expose_area, Gtk::CellRendererState flags) override;

  private:
    TCellPainter painter_;
    int minHeight_ = 0;
    Glib::Property<Glib::ustring> drawn_;
};
