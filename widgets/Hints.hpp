// Tooltips whose text is made when the pointer comes to rest on the control, so that one naming a
// file names the file of that moment. Texts are bytes; what GTK shows goes through ByteText.
#pragma once

#include <functional>
#include <gtkmm/widget.h>
#include <string>

void SetHint(Gtk::Widget& control, std::function<std::string()> text);
void SetHint(Gtk::Widget& control, const std::string& text);
// One tooltip per cell of a grid of cellWidth x cellHeight pixels over the control: text(column,
// row) for the cell under the pointer; an empty text shows none.
void SetCellHint(Gtk::Widget& control, int cellWidth, int cellHeight,
                 std::function<std::string(int column, int row)> text);

// The text the tooltip shows with the pointer at x, y of the control; empty when it has none.
std::string HintAt(Gtk::Widget& control, int x = 0, int y = 0);

// From now on every tooltip over a form is drawn with its padding at that form's scale (its text
// is in the desktop's font, which follows the screen by itself); tooltips over other windows keep
// the toolkit's own. Forms drawn larger than designed ask for it; more calls change nothing.
void ScaleTooltips();
