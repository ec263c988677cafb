#include "ui/StatusLine.hpp"

#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "platform/Blend.hpp"
#include "platform/ByteText.hpp"
#include "ui/NamePlate.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPad = 7; // from the window's edges to the words
constexpr int kGap = 6; // between the words and the drawn name

// The pixel size of text in label's font, wrapped at wrapWidth when that is above 0.
std::pair<int, int> TextSize(Gtk::Label& label, const std::string& text, int wrapWidth = 0) {
    const Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(text);
    if (wrapWidth > 0) {
        layout->set_width(wrapWidth * PANGO_SCALE);
        layout->set_wrap(Pango::WRAP_WORD_CHAR);
    }
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    return {width, height};
}

int TextWidth(Gtk::Label& label, const std::string& text) {
    return TextSize(label, text).first;
}

void Unpack(Gtk::Widget& widget) {
    if (Gtk::Container* parent = widget.get_parent())
        parent->remove(widget);
}

} // namespace

TStatusLine::TStatusLine(const TFormScale& scale, int width, const TGlyphSet& glyphs)
    : glyphs_(glyphs), scale_(scale), width_(scale.Px(width)), rowHeight_(scale.Px(RowHeight)),
      pad_(scale.Px(kPad)), gap_(scale.Px(kGap)), head_(""), tail_("") {
    set_name("stStatus");
    head_.set_name("lblStatus");
    tail_.set_name("lblStatusMore");
    plate_.set_name("shpServerName");
    for (Gtk::Label* label : {&head_, &tail_}) {
        label->set_alignment(0, 0.5);
        label->set_padding(pad_, 0);
    }
    pack_start(row1_, Gtk::PACK_SHRINK);
    pack_start(row2_, Gtk::PACK_SHRINK);
    row1_.show();
    // The plate shows the name as the game draws it, on the lists' grey plate, on the line's own
    // background.
    plate_.SetPixelScale(scale.glyphs);
    plate_.OnPaint = [this](TImage& canvas) {
        const Gdk::Color bg = get_style()->get_bg(Gtk::STATE_NORMAL);
        Fill(canvas, TBGRAPixel{static_cast<std::uint8_t>(bg.get_blue() >> 8),
                                static_cast<std::uint8_t>(bg.get_green() >> 8),
                                static_cast<std::uint8_t>(bg.get_red() >> 8), 255});
        DrawNamePlate(glyphs_, shown_, canvas, TPlateAlign::Right);
    };
}

void TStatusLine::Show(const std::string& head, const std::string& shown, const std::string& tail,
                       const std::string& line) {
    // The main window asks again after each change it hears of, mostly for the same line; each
    // arrangement measures its texts anew.
    std::string text = BytesToDisplay(line);
    if (head == shownHead_ && shown == shown_ && tail == shownTail_ && text == line_)
        return;
    arranged_ = false;
    shownHead_ = head;
    shownTail_ = tail;
    shown_ = shown;
    line_ = std::move(text);
    if (live_)
        LayOut();
}

void TStatusLine::LayOutFromNowOn() {
    live_ = true;
    if (!arranged_)
        LayOut();
}

void TStatusLine::LayOut() {
    arranged_ = true;
    const std::string& head = shownHead_;
    const std::string& tail = shownTail_;
    const std::string& shown = shown_;
    const std::string headText = BytesToDisplay(head), tailText = BytesToDisplay(tail);
    const int room = width_ - 2 * pad_;
    const int visible = static_cast<int>(StripColorCodes(shown).size());
    const int plate = shown.empty() ? 0 : (visible * kGlyphCell + 3 * kPlateMargin) * scale_.glyphs;
    // Each label keeps pad_ on both sides, the plate gap_.
    const int headRoom = TextWidth(head_, headText) + 2 * pad_;
    const int plateRoom = plate ? plate + 2 * gap_ : 0;
    const int tailRoom = tail.empty() ? 0 : TextWidth(tail_, tailText) + 2 * pad_;
    const bool fitsOneRow = headRoom + plateRoom + tailRoom <= width_;
    // When the drawn name does not fit beside the words, the words come first and the name gets
    // a row of its own, shrunk to the window's width if it must be.
    const bool plateBelow = !fitsOneRow && plate && headRoom + plateRoom > width_;
    const std::string words = plateBelow && !tail.empty() ? headText + " " + tailText : headText;
    // Words too long for one row (a long note) wrap onto a second.
    const bool headWraps = plateBelow || TextWidth(head_, words) + 2 * pad_ > width_;
    head_.set_text(words);
    tail_.set_text(tailText);
    plate_.set_size_request(std::min(plate, room), rowHeight_);
    plate_.Invalidate();
    Arrange(fitsOneRow, plateBelow, headWraps);
    // The whole line, also when it is drawn in pieces.
    head_.set_tooltip_text(line_);
}

void TStatusLine::Arrange(bool oneRow, bool plateBelow, bool headWraps) {
    Unpack(head_);
    Unpack(plate_);
    Unpack(tail_);
    // A label wraps at the width it is given; only the words that may need two lines get one.
    head_.set_line_wrap(headWraps);
    head_.set_size_request(headWraps ? width_ : -1, -1);
    tail_.set_line_wrap(!oneRow);
    tail_.set_size_request(oneRow ? -1 : width_, -1);
    row1_.pack_start(head_, Gtk::PACK_SHRINK);
    head_.show();
    Gtk::HBox& plateRow = plateBelow ? row2_ : row1_;
    if (!shown_.empty()) {
        plateRow.pack_start(plate_, Gtk::PACK_SHRINK, plateBelow ? pad_ : gap_);
        plate_.show();
    }
    if (!tail_.get_text().empty() && !plateBelow) {
        (oneRow ? row1_ : row2_).pack_start(tail_, Gtk::PACK_SHRINK);
        tail_.show();
    }
    // A row is at least RowHeight high, and as high as its words need.
    const int wrapAt = width_ - 2 * pad_;
    const int headHeight = TextSize(head_, head_.get_text(), headWraps ? wrapAt : 0).second;
    const int tailHeight = TextSize(tail_, tail_.get_text(), oneRow ? 0 : wrapAt).second;
    row1_.set_size_request(-1, std::max({rowHeight_, headHeight, oneRow ? tailHeight : 0}));
    row2_.set_size_request(-1, std::max(rowHeight_, plateBelow ? 0 : tailHeight));
    rows_ = row2_.get_children().empty() ? 1 : 2;
    if (rows_ == 2)
        row2_.show();
    else
        row2_.hide();
}
