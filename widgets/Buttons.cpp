/*
 * Builds captions with mnemonics and composes the bitmap button from its own image and label,
 * packed in a box that an alignment keeps centred. PlaceButton does the set-up in one go, but
 * takes no glyph: SetGlyph reads the factor ScaleTo stored, so it is to be called after
 * PlaceButton.
 */
#include "widgets/Buttons.hpp"

#include "widgets/CairoImage.hpp"

namespace {

constexpr int kGlyphGap = 4; // between the glyph and the caption

} // namespace

TButton::TButton(const std::string& caption) : Gtk::Button(caption, true) {}

TBitBtn::TBitBtn(const std::string& caption)
    : centre_(0.5, 0.5, 0, 0), box_(false, kGlyphGap), caption_(caption, true) {
    caption_.set_mnemonic_widget(*this);
    // The glyph and caption stay together in the middle of the button, as one group.
    box_.pack_start(glyph_, Gtk::PACK_SHRINK);
    box_.pack_start(caption_, Gtk::PACK_SHRINK);
    centre_.add(box_);
    add(centre_);
    // glyph_ is left out here and stays hidden until SetGlyph gets a picture; Glyph() takes its
    // visibility as the sign that there is one.
    caption_.show();
    box_.show();
    centre_.show();
}

void TBitBtn::SetGlyph(const Glib::RefPtr<Gdk::Pixbuf>& glyph) {
    if (glyph) {
        glyph_.set(glyphFactor_ == 1 ? glyph : EnlargePixels(glyph, glyphFactor_));
        glyph_.show();
    } else {
        glyph_.clear();
        glyph_.hide();
    }
}

// A glyph already shown keeps its size; the new factor applies from the next SetGlyph.
void TBitBtn::ScaleTo(const TFormScale& scale) {
    glyphFactor_ = scale.glyphs;
    box_.set_spacing(scale.Px(kGlyphGap));
}

void TBitBtn::SetCaption(const std::string& caption) {
    caption_.set_text_with_mnemonic(caption);
    get_accessible()->set_name(caption_.get_text());
}

void PlaceButton(TForm& form, TBitBtn& button, const std::string& name, int fontHeight, int left,
                 int top, int width, int height, const sigc::slot<void>& click) {
    SetNames(button, name, button.Caption());
    button.ScaleTo(form.Scale());
    form.SetFontHeight(button, fontHeight);
    button.signal_clicked().connect(click);
    form.Place(button, left, top, width, height);
}

Glib::RefPtr<Gdk::Pixbuf> TBitBtn::Glyph() const {
    if (!glyph_.get_visible()) {
        return {};
    }
    // This is the picture as enlarged: at factor 2 a 16-pixel glyph comes back 32 wide, and
    // passing it to SetGlyph would make it 64.
    return const_cast<Gtk::Image&>(glyph_).get_pixbuf();
}

TCheckBox::TCheckBox(const std::string& caption) : Gtk::CheckButton(caption, true) {}
