// The main window from the keyboard: its shortcuts and the character map's cursor.
#include "ui/frmuMain.hpp"

#include <algorithm>
#include <gdk/gdkkeysyms.h>

namespace {

// The map cell the keys act on, as its code: row * 16 + column.
int CharCursor = 0;

constexpr int kCell = 16, kColumns = 16, kRows = 8;
const TBGRAPixel kCursorColour{0, 255, 255, 255}; // yellow, apart from the white glyphs

} // namespace

void TfrmMain::SetUpKeyboard() {
    AddShortcut(GDK_s, Gdk::CONTROL_MASK, [this] { btnSaveCfg.clicked(); });
    for (int n = 0; n <= 8; ++n) {
        AddShortcut(GDK_0 + n, Gdk::CONTROL_MASK, [this, n] { InsertColorCode(n); });
        AddShortcut(GDK_KP_0 + n, Gdk::CONTROL_MASK, [this, n] { InsertColorCode(n); });
    }
    shpChars.SetFocusable();
    // The cursor shows while the map is the window's focus, also in a window not active now.
    // (The slot goes with the map, which is gone before the window clears its focus.)
    signal_set_focus().connect(sigc::hide(sigc::mem_fun(shpChars, &TShape::Invalidate)));
    shpChars.OnKeyDown = [this](unsigned keyval, unsigned modifiers) {
        return shpCharsKeyDown(keyval, modifiers);
    };
}

bool TfrmMain::shpCharsKeyDown(unsigned keyval, unsigned modifiers) {
    if (modifiers != 0)
        return false;
    int column = CharCursor % kColumns, row = CharCursor / kColumns;
    switch (keyval) {
    case GDK_Left:
    case GDK_KP_Left:
        column = std::max(column - 1, 0);
        break;
    case GDK_Right:
    case GDK_KP_Right:
        column = std::min(column + 1, kColumns - 1);
        break;
    case GDK_Up:
    case GDK_KP_Up:
        row = std::max(row - 1, 0);
        break;
    case GDK_Down:
    case GDK_KP_Down:
        row = std::min(row + 1, kRows - 1);
        break;
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_space:
    case GDK_KP_Space:
        InsertChar(CharCursor);
        return true;
    default:
        return false;
    }
    CharCursor = row * kColumns + column;
    shpChars.Invalidate();
    return true;
}

void TfrmMain::DrawCharCursor(TImage& canvas) {
    if (!shpChars.is_focus())
        return;
    const int left = CharCursor % kColumns * kCell, top = CharCursor / kColumns * kCell;
    for (int i = 0; i < kCell; ++i) {
        for (const auto& [x, y] : {std::pair{left + i, top}, std::pair{left + i, top + kCell - 1},
                                   std::pair{left, top + i}, std::pair{left + kCell - 1, top + i}})
            if (x < canvas.width && y < canvas.height)
                canvas.At(x, y) = kCursorColour;
    }
}
