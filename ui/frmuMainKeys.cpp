// The main window from the keyboard: its shortcuts and the character map's cursor.
#include "platform/ByteText.hpp"
#include "ui/frmuMain.hpp"

#include <algorithm>
#include <gdk/gdkkeysyms.h>

namespace {

constexpr int kCell = 16, kColumns = 16, kRows = 8, kLastCode = kColumns * kRows - 1;
const TBGRAPixel kCursorColour{0, 255, 255, 255}; // yellow, apart from the white glyphs

} // namespace

void TfrmMain::SetUpKeyboard() {
    AddShortcut(GDK_s, Gdk::CONTROL_MASK, [this] { btnSaveCfg.clicked(); });
    // Undo and redo reach the name box from every control of the window.
    AddShortcut(GDK_z, Gdk::CONTROL_MASK, [this] { edName.Undo(); });
    AddShortcut(GDK_z, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, [this] { edName.Redo(); });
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
    // To a screen reader the map is a list of the game's characters, named after the one under
    // its cursor, so each move is announced.
    if (const Glib::RefPtr<Atk::Object> map = shpChars.get_accessible()) {
        map->set_role(Atk::ROLE_LIST);
        map->set_description("The arrow keys pick a character, Enter or Space inserts it; a click "
                             "inserts the one clicked");
    }
    AnnounceCharCursor();
}

void TfrmMain::AnnounceCharCursor() {
    if (const Glib::RefPtr<Atk::Object> map = shpChars.get_accessible())
        map->set_name("Character map, " + BytesToDisplay(CharCodeHint(charCursor_)));
}

// Left and Right run on through the row ends, as text does; Home and End go to the ends of the
// row, with Ctrl to the first and last code.
bool TfrmMain::shpCharsKeyDown(unsigned keyval, unsigned modifiers) {
    if (modifiers == GDK_CONTROL_MASK && (keyval == GDK_Home || keyval == GDK_KP_Home ||
                                          keyval == GDK_End || keyval == GDK_KP_End)) {
        charCursor_ = keyval == GDK_Home || keyval == GDK_KP_Home ? 0 : kLastCode;
        AnnounceCharCursor();
        shpChars.Invalidate();
        return true;
    }
    if (modifiers != 0)
        return false;
    int column = charCursor_ % kColumns, row = charCursor_ / kColumns;
    switch (keyval) {
    case GDK_Left:
    case GDK_KP_Left:
        if (charCursor_ > 0)
            column = (charCursor_ - 1) % kColumns, row = (charCursor_ - 1) / kColumns;
        break;
    case GDK_Right:
    case GDK_KP_Right:
        if (charCursor_ < kLastCode)
            column = (charCursor_ + 1) % kColumns, row = (charCursor_ + 1) / kColumns;
        break;
    case GDK_Home:
    case GDK_KP_Home:
        column = 0;
        break;
    case GDK_End:
    case GDK_KP_End:
        column = kColumns - 1;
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
        // The map keeps the focus, so that the keys go on walking it.
        InsertChar(charCursor_);
        shpChars.grab_focus();
        return true;
    default:
        return false;
    }
    charCursor_ = row * kColumns + column;
    AnnounceCharCursor();
    shpChars.Invalidate();
    return true;
}

void TfrmMain::DrawCharCursor(TImage& canvas) {
    if (!shpChars.is_focus())
        return;
    const int left = charCursor_ % kColumns * kCell, top = charCursor_ / kColumns * kCell;
    for (int i = 0; i < kCell; ++i) {
        for (const auto& [x, y] : {std::pair{left + i, top}, std::pair{left + i, top + kCell - 1},
                                   std::pair{left, top + i}, std::pair{left + kCell - 1, top + i}})
            if (x < canvas.width && y < canvas.height)
                canvas.At(x, y) = kCursorColour;
    }
}
