#include "widgets/Labels.hpp"

#include <algorithm>

TLabel::TLabel(const std::string& caption) : Gtk::Label(caption) {
    set_alignment(0, 0);
}

void TLabel::SetLeastWidth(int pixels) {
    leastWidth_ = pixels;
    queue_resize();
}

void TLabel::on_size_request(Gtk::Requisition* requisition) {
    // The label's own measure, made in the font it shows with, at the moment it is asked.
    Gtk::Label::on_size_request(requisition);
    requisition->width = std::max(requisition->width, leastWidth_);
}

TStaticText::TStaticText(const std::string& text) : Gtk::Label(text) {
    set_alignment(0, 0);
    set_line_wrap(true);
}
