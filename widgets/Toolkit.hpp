// Starting the toolkit once per process.
#pragma once

#include <string>

// Takes the toolkit's own options (--display and the like) out of argc/argv without opening a
// display, so that what remains is the program's own.
void TakeToolkitOptions(int& argc, char**& argv);

// Initialises GTK and gtkmm; false, and nothing else done, when no display can be opened
// (Gtk::Main on its own would end the process then). Later calls return the first answer.
bool StartToolkit(int& argc, char**& argv);

namespace Gtk {
class Widget;
}

// Reads the icon theme, which only message boxes use, when the loop is idle after window's first
// paint.
void ReadIconThemeAfterFirstPaint(Gtk::Widget& window);

// Lets every text of the program draw with the font in this file, where the fonts of the desktop
// have no glyph (the name box's stand-ins for the game's low codes). False when the file is
// missing or not a font; the text then shows the toolkit's boxes of hex digits instead.
bool AddFontFile(const std::string& path);

// Whether the toolkit's accessibility layer is loaded (GTK_MODULES=gail:atk-bridge, as a desktop
// with a screen reader starts programs): only then can anyone ask for what a control's accessible
// description says, so work that only makes descriptions is left out without it.
bool AccessibilityLayerLoaded();
