// What a screen reader reads of controls that show text in their own way: a painted control's
// text (the accessibility kit's text interface, with colours), and a status area that tells a
// reader of its changes. Nothing happens while no accessibility layer is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

// Characters [start, end) of an accessible text drawn in this colour.
struct TTextRun {
    int start = 0, end = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Gives a control that paints its text itself an accessible text, read as a label reads its own;
// it is empty until SetAccessibleText. Call it before anything asks for the control's accessible
// object.
void GiveAccessibleText(Gtk::Widget& control);
// The control's text now (UTF-8), with the colours of its runs (the foreground colour a reader
// gives as the text's attribute); a reader is told the text changed.
void SetAccessibleText(Gtk::Widget& control, const std::string& text,
                       const std::vector<TTextRun>& runs);

// control's accessible name or description (UTF-8) becomes text, only when it is another: a
// reader is told of each change, and speaks a focused control's new description at once.
void SetAccessibleName(Gtk::Widget& control, const std::string& text);
void SetAccessibleDescription(Gtk::Widget& control, const std::string& text);

// Makes a box a status bar to a screen reader, its controls the bar's items, with one item more:
// a notification, through which AnnounceInStatusBar tells a reader of a change, since readers
// speak a notification as it shows but say nothing of a label's new text. Call it before
// anything asks for the box's accessible object.
void GiveAccessibleStatusBar(Gtk::Widget& box);
// The notification shows anew, reading text (UTF-8).
void AnnounceInStatusBar(Gtk::Widget& box, const std::string& text);
