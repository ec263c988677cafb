/*
 * Two labels anchored top left; only the static text wraps lines.
 */
#include "widgets/Labels.hpp"

TLabel::TLabel(const std::string& caption) : Gtk::Label(caption) {
    set_alignment(0, 0);
}

TStaticText::TStaticText(const std::string& text) : Gtk::Label(text) {
    set_alignment(0, 0);
    set_line_wrap(true);
}
