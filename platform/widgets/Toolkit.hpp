// Starting the toolkit once per process.
#pragma once

// Initialises GTK and gtkmm; false, and nothing else done, when no display can be opened
// (Gtk::Main on its own would end the process then). Later calls return the first answer.
bool StartToolkit(int& argc, char**& argv);
