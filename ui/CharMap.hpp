// The character map: the game font's 128 characters in 16 columns of 8 rows, a cursor the arrow
// keys walk, framed in yellow while the map is its window's focus, one tooltip per cell, and the
// code a left click or Enter or Space on the cursor chooses. The codes a name cannot hold (0, 10
// and 13) are drawn dimmed. To a screen reader it is a list with one named item per code.
#pragma once

#include "names/Glyphs.hpp"
#include "platform/Image.hpp"
#include "widgets/Shape.hpp"

#include <functional>
#include <gtkmm/window.h>
#include <string>

// The character map's code as the tooltip and the accessibility layer say it: "Code 65: A".
std::string CharCodeHint(int code);

class TCharMap : public TShape {
  public:
    explicit TCharMap(const TGlyphSet& glyphs);

    // The code chosen, 0 to 127; whether a name can hold it is the receiver's to decide.
    std::function<void(int code)> OnChosen;

    // The cursor shows while the map is the focus of window, also when that window is not the
    // active one, so the map repaints whenever window's focus moves.
    void FollowFocusOf(Gtk::Window& window);

    // The cell the keys act on, as its code: row * 16 + column. It starts on code 1, the first a
    // name can hold.
    int Cursor() const { return cursor_; }

    // What the map does with a mouse release and a key press; true when it used the key. Left and
    // Right run on through the row ends, as text does; Home and End go to the ends of the row,
    // with Ctrl to the first and last code.
    void MouseUp(int button, int x, int y);
    bool KeyDown(unsigned keyval, unsigned modifiers);

    // Draws each glyph enlarged factor times, pixel for pixel; the map is then factor times its
    // cells' size.
    void ScaleBy(int factor);

    // Names the map, for the accessibility layer, after the character under its cursor; the
    // window calls it once the map has its name.
    void AnnounceCursor();

  private:
    void Paint(TImage& canvas);

    const TGlyphSet& glyphs_;
    int cursor_ = 1;
};
