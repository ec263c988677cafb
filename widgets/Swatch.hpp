// A colour swatch that is a button: a rectangle of its colour outlined in black, which inserts on
// the release of any mouse button, and which the keyboard (when focused) and the accessibility
// layer press like any push button; the keyboard's press leaves the focus on the swatch.
#pragma once

#include <cstdint>
#include <functional>
#include <gtkmm/button.h>

class TSwatch : public Gtk::Button {
  public:
    TSwatch();

    void SetBrushColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The black outline's width in pixels, 1 unless set.
    void SetOutline(int pixels) { outline_ = pixels; }
    // The X window that takes the swatch's pointer events (a button draws on its parent's).
    Glib::RefPtr<Gdk::Window> EventWindow();

    // A mouse button released over the swatch (pressed on it), any button; also the keyboard's
    // Space or Enter on the focused swatch and the accessible "click" action, as button 1 at 0, 0.
    std::function<void(int button, int x, int y)> OnMouseUp;

  protected:
    bool on_expose_event(GdkEventExpose* event) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_key_press_event(GdkEventKey* event) override;
    void on_realize() override;
    void on_clicked() override;

  private:
    double red_ = 1, green_ = 1, blue_ = 1;
    int outline_ = 1;
};
