// A one-line label and a multi-line static text, both left and top aligned and never focused.
#pragma once

#include <gtkmm/label.h>
#include <string>

class TLabel : public Gtk::Label {
  public:
    explicit TLabel(const std::string& caption);
};

class TStaticText : public Gtk::Label {
  public:
    explicit TStaticText(const std::string& text);
};
