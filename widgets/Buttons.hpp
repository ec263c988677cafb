// Push button, bitmap button (a 16 x 16 glyph left of the caption) and check box. In captions an
// underscore marks the mnemonic letter: it is underlined, Alt with it presses the control, and
// the caption without the underscore is the text and the accessible name.
#pragma once

#include "widgets/Form.hpp"

#include <gdkmm/pixbuf.h>
#include <gtkmm/alignment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <string>

class TButton : public Gtk::Button {
  public:
    explicit TButton(const std::string& caption);
};

class TBitBtn : public Gtk::Button {
  public:
    explicit TBitBtn(const std::string& caption);
    // No glyph (an empty pointer) shows the caption alone. The glyph is shown enlarged pixel for
    // pixel by the scale's glyph factor, set with ScaleTo.
    void SetGlyph(const Glib::RefPtr<Gdk::Pixbuf>& glyph);
    // The glyph's enlargement and the gap between glyph and caption, for a form's scale.
    void ScaleTo(const TFormScale& scale);
    std::string Caption() const { return caption_.get_text(); }
    // Changes the caption; the accessible name follows it.
    void SetCaption(const std::string& caption);
    // The glyph shown, or empty.
    Glib::RefPtr<Gdk::Pixbuf> Glyph() const;

  private:
    Gtk::Alignment centre_;
    Gtk::HBox box_;
    Gtk::Image glyph_;
    Gtk::Label caption_;
    int glyphFactor_ = 1;
};

// Names a bitmap button after its caption, gives it a font height and its click handler, and
// places it on form.
void PlaceButton(TForm& form, TBitBtn& button, const std::string& name, int fontHeight, int left,
                 int top, int width, int height, const sigc::slot<void>& click);

class TCheckBox : public Gtk::CheckButton {
  public:
    explicit TCheckBox(const std::string& caption);
    bool Checked() const { return get_active(); }
    void SetChecked(bool checked) { set_active(checked); }
};
