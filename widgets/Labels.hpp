// A one-line label and a multi-line static text, both left and top aligned and never focused.
#pragma once

#include <gtkmm/label.h>
#include <string>

class TLabel : public Gtk::Label {
  public:
    explicit TLabel(const std::string& caption);
    // The label asks for at least this width, and more where its text in its font needs it.
    void SetLeastWidth(int pixels);

  protected:
    void on_size_request(Gtk::Requisition* requisition) override;

  private:
    int leastWidth_ = 0;
};

class TStaticText : public Gtk::Label {
  public:
    explicit TStaticText(const std::string& text);
};
