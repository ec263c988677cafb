#include "ui/CharMap.hpp"

#include "names/Glyphs.hpp"
#include "names/SpokenText.hpp"
#include "platform/ByteText.hpp"
#include "widgets/AccessibleCells.hpp"
#include "widgets/Hints.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <cstdint>
#include <gdk/gdkkeysyms.h>
#include <string>
#include <utility>

namespace {

constexpr int kLastCode = kCharMapColumns * kCharMapRows - 1;
const TBGRAPixel kCursorColour{0, 255, 255, 255}; // yellow, apart from the white glyphs

// Codes a name cannot hold: the zero character and the two line breaks.
bool InsertsNothing(int code) {
    return code == 0 || code == '\n' || code == '\r';
}

// The map's cell of this code, as the name box would show the character.
std::string CharHint(int column, int row) {
    if (column < 0 || column >= kCharMapColumns || row < 0 || row >= kCharMapRows)
        return {};
    return CharCodeHint(row * kCharMapColumns + column);
}

} // namespace

std::string CharCodeHint(int code) {
    const std::string head = "Code " + std::to_string(code) + ": ";
    if (InsertsNothing(code))
        return head + "cannot be part of a name";
    if (code == ' ')
        return head + "a blank";
    return head + std::string(1, static_cast<char>(code));
}

TCharMap::TCharMap(const TGlyphSet& glyphs) : glyphs_(glyphs) {
    // To a screen reader each cell is an item of the list, named as SpokenCode says it, where
    // its glyph is drawn.
    GiveAccessibleChildren(
        *this, kCharMapColumns * kCharMapRows, Atk::ROLE_LIST_ITEM,
        [](int code) { return SpokenCode(code); },
        [](int code) { return InsertsNothing(code) ? "inserts nothing" : ""; },
        [this](int code) {
            const int cell = kGlyphCell * PixelScale();
            return TCellPlace{code % kCharMapColumns * cell, code / kCharMapColumns * cell, cell,
                              cell};
        });
    SetBrushColor(0, 0, 0);
    SetHandCursor();
    SetFocusable();
    OnPaint = [this](TImage& canvas) { Paint(canvas); };
    OnMouseUp = [this](int button, int x, int y) { MouseUp(button, x, y); };
    OnKeyDown = [this](unsigned keyval, unsigned modifiers) { return KeyDown(keyval, modifiers); };
    SetCellHint(*this, kGlyphCell, kGlyphCell, CharHint);
    // To a screen reader the map is a list of the game's characters, named after the one under
    // its cursor, so each move is announced.
    if (const Glib::RefPtr<Atk::Object> map = get_accessible()) {
        map->set_role(Atk::ROLE_LIST);
        map->set_description("The arrow keys pick a character, Enter or Space inserts it; a click "
                             "inserts the one clicked");
    }
}

void TCharMap::ScaleBy(int factor) {
    SetPixelScale(factor);
    SetCellHint(*this, kGlyphCell * PixelScale(), kGlyphCell * PixelScale(), CharHint);
}

void TCharMap::AnnounceCursor() {
    if (!AccessibilityLayerLoaded())
        return;
    if (const Glib::RefPtr<Atk::Object> map = get_accessible())
        map->set_name("Character map, " + SpokenCode(cursor_));
    SetActiveAccessibleChild(*this, cursor_);
}

void TCharMap::FollowFocusOf(Gtk::Window& window) {
    // The slot goes with the map, which is gone before the window clears its focus.
    window.signal_set_focus().connect(sigc::hide(sigc::mem_fun(*this, &TShape::Invalidate)));
}

void TCharMap::MouseUp(int button, int x, int y) {
    const int code = CharMapHitTest(button, x, y);
    if (code >= 0 && OnChosen)
        OnChosen(code);
}

bool TCharMap::KeyDown(unsigned keyval, unsigned modifiers) {
    if (modifiers == GDK_CONTROL_MASK && (keyval == GDK_Home || keyval == GDK_KP_Home ||
                                          keyval == GDK_End || keyval == GDK_KP_End)) {
        cursor_ = keyval == GDK_Home || keyval == GDK_KP_Home ? 0 : kLastCode;
        Invalidate();
        AnnounceCursor();
        return true;
    }
    if (modifiers != 0)
        return false;
    int column = cursor_ % kCharMapColumns, row = cursor_ / kCharMapColumns;
    switch (keyval) {
    case GDK_Left:
    case GDK_KP_Left:
        if (cursor_ > 0)
            column = (cursor_ - 1) % kCharMapColumns, row = (cursor_ - 1) / kCharMapColumns;
        break;
    case GDK_Right:
    case GDK_KP_Right:
        if (cursor_ < kLastCode)
            column = (cursor_ + 1) % kCharMapColumns, row = (cursor_ + 1) / kCharMapColumns;
        break;
    case GDK_Home:
    case GDK_KP_Home:
        column = 0;
        break;
    case GDK_End:
    case GDK_KP_End:
        column = kCharMapColumns - 1;
        break;
    case GDK_Up:
    case GDK_KP_Up:
        row = std::max(row - 1, 0);
        break;
    case GDK_Down:
    case GDK_KP_Down:
        row = std::min(row + 1, kCharMapRows - 1);
        break;
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_space:
    case GDK_KP_Space:
        if (OnChosen)
            OnChosen(cursor_);
        // The map keeps the focus, so that the keys go on walking it.
        grab_focus();
        return true;
    default:
        return false;
    }
    cursor_ = row * kCharMapColumns + column;
    Invalidate();
    AnnounceCursor();
    return true;
}

// The glyphs, those of the codes that insert nothing dimmed, then the frame of the cell under
// the cursor while the map is the window's focus.
void TCharMap::Paint(TImage& canvas) {
    DrawCharMap(glyphs_, canvas);
    for (const int code : {0, int('\n'), int('\r')}) {
        const int left = code % kCharMapColumns * kGlyphCell;
        const int top = code / kCharMapColumns * kGlyphCell;
        for (int y = top; y < std::min(top + kGlyphCell, canvas.height); ++y)
            for (int x = left; x < std::min(left + kGlyphCell, canvas.width); ++x) {
                TBGRAPixel& p = canvas.At(x, y); // over the map's black: a third as bright
                p.blue = static_cast<std::uint8_t>(p.blue / 3);
                p.green = static_cast<std::uint8_t>(p.green / 3);
                p.red = static_cast<std::uint8_t>(p.red / 3);
            }
    }
    if (!is_focus())
        return;
    const int left = cursor_ % kCharMapColumns * kGlyphCell;
    const int top = cursor_ / kCharMapColumns * kGlyphCell;
    for (int i = 0; i < kGlyphCell; ++i) {
        for (const auto& [x, y] :
             {std::pair{left + i, top}, std::pair{left + i, top + kGlyphCell - 1},
              std::pair{left, top + i}, std::pair{left + kGlyphCell - 1, top + i}})
            if (x < canvas.width && y < canvas.height)
                canvas.At(x, y) = kCursorColour;
    }
}
