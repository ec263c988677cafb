// A rectangle filled with a brush colour and outlined in black, on which a paint handler draws
// into the panel's own pixels. Reports mouse releases with the button and position.
#pragma once

#include "platform/Image.hpp"

#include <cstdint>
#include <functional>
#include <gtkmm/drawingarea.h>

class TShape : public Gtk::DrawingArea {
  public:
    TShape();

    void SetBrushColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void SetHandCursor();
    // Queues a full repaint (fill, outline, then OnPaint).
    void Invalidate();
    // Repaints now, when the panel is on screen.
    void Repaint();
    // Lets the shape take the keyboard focus (by Tab, not by a click); it repaints when it gains
    // or loses the focus, so the paint handler can show where the keys act.
    void SetFocusable();
    // Draws each of the panel's pixels as a square of factor x factor screen pixels: the paint
    // handler draws on a canvas that much smaller (rounded up), the outline is factor pixels
    // wide, and mouse positions are given on that canvas.
    void SetPixelScale(int factor);
    int PixelScale() const { return factor_; }

    // Runs after the fill and outline, with the panel's pixels to draw on.
    std::function<void(TImage& canvas)> OnPaint;
    // The release of a mouse button pressed on the shape, also when released outside it:
    // position relative to the shape, truncated toward zero.
    std::function<void(int button, int x, int y)> OnMouseUp;
    // A key pressed while the shape has the focus; true when it used the key.
    std::function<bool(unsigned keyval, unsigned modifiers)> OnKeyDown;

  protected:
    bool on_expose_event(GdkEventExpose* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    void on_realize() override;
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_focus_in_event(GdkEventFocus* event) override;
    bool on_focus_out_event(GdkEventFocus* event) override;

  private:
    TBGRAPixel brush_{255, 255, 255, 255};
    bool handCursor_ = false;
    int factor_ = 1;
};
