// Where an installed Marlix keeps what belongs to the user rather than to the install tree.
#pragma once

#include <string>

// The per-user folder, with a trailing "/": $HOME/.marlix/ (/.marlix/ when HOME is unset or empty).
std::string PerUserDir();

// True when folder is the data folder of the installed program at program: a program installed as
// <prefix>/lib/marlix/marlix has its data, glyphs and all, in <prefix>/share/marlix, which the
// launcher and the menu entry start it from. Symbolic links are followed on both sides.
bool IsInstallTree(const std::string& program, const std::string& folder);

// IsInstallTree for this process and its working folder. Such a folder is the package's, so the
// program keeps its settings and its marker out of it.
bool WorkingFolderIsInstallTree();
