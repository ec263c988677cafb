// Reading a tree view's rows back from the screen: where a row's cell lies, and the name drawn
// on a plate in it with the edge round its strokes. Needs an X display.
#pragma once

#include "platform/Image.hpp"
#include "tests/ui/UiTest.hpp"

#include <algorithm>
#include <climits>
#include <gtkmm/treeview.h>

namespace uitest {

// The tree view as shown on screen, read back from its own window, and where a row's cell lies
// on it.
struct TRowShot {
    TImage shot;
    int left = 0, top = 0;
    Gdk::Rectangle cell;
};

inline TRowShot RowShot(Gtk::TreeView& view, int row, int column = 0) {
    Gtk::TreeModel::Path path;
    path.push_back(row);
    TRowShot out;
    view.get_cell_area(path, *view.get_column(column), out.cell);
    view.convert_bin_window_to_widget_coords(out.cell.get_x(), out.cell.get_y(), out.left, out.top);
    out.shot = uitest::ScreenPixels(view);
    return out;
}

// The block of a row's name and the ring of pixels just round it, as shown on screen.
struct TEdgedBlock {
    int strokes = 0;    // pixels of exactly the stroke colour
    int ringOther = 0;  // pixels of the ring that are not the edge colour
    bool whole = false; // the whole block and its ring lie inside the row
};

inline TEdgedBlock EdgedBlockOf(Gtk::TreeView& view, int row, int column, TBGRAPixel stroke,
                                TBGRAPixel edge) {
    const auto [shot, left, top, cell] = RowShot(view, row, column);
    TEdgedBlock out;
    // Only the plate is looked at: the row round it may have the stroke colour (white).
    const TBGRAPixel plate{72, 72, 72, 255};
    int px0 = INT_MAX, py0 = INT_MAX, px1 = -1, py1 = -1;
    for (int y = top; y < top + cell.get_height(); ++y)
        for (int x = left; x < left + cell.get_width(); ++x)
            if (shot.At(x, y) == plate)
                px0 = std::min(px0, x), py0 = std::min(py0, y), px1 = std::max(px1, x),
                py1 = std::max(py1, y);
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x)
            if (shot.At(x, y) == stroke) {
                ++out.strokes;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return out;
    out.whole = x0 - 1 >= left && y0 - 1 >= top && x1 + 1 < left + cell.get_width() &&
                y1 + 1 < top + cell.get_height();
    for (int x = x0 - 1; x <= x1 + 1; ++x)
        out.ringOther += (shot.At(x, y0 - 1) != edge) + (shot.At(x, y1 + 1) != edge);
    for (int y = y0; y <= y1; ++y)
        out.ringOther += (shot.At(x0 - 1, y) != edge) + (shot.At(x1 + 1, y) != edge);
    return out;
}

} // namespace uitest
