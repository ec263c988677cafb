#include "ui/StatusLine.hpp"

#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "names/SpokenText.hpp"
#include "platform/Blend.hpp"
#include "platform/ByteText.hpp"
#include "ui/NamePlate.hpp"
#include "widgets/AccessibleText.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPad = 7; // from the window's edges to the words
constexpr int kReservedLines = 2;

} // namespace

TStatusLine::TStatusLine(const TFormScale& scale, int width, const TGlyphSet& glyphs)
    : glyphs_(glyphs), scale_(scale), width_(scale.Px(width)), rowHeight_(scale.Px(RowHeight)),
      pad_(scale.Px(kPad)), size_(""), note_(""), server_(""), game_("") {
    set_name("stStatus");
    GiveAccessibleStatusBar(*this);
    size_.set_name("lblStatus");
    note_.set_name("lblStatusNote");
    server_.set_name("lblStatusServer");
    game_.set_name("lblStatusGame");
    plate_.set_name("shpServerName");
    for (Gtk::Label* label : {&size_, &note_, &server_, &game_})
        label->set_alignment(0, 0.5);
    for (Gtk::Label* label : {&note_, &server_, &game_}) {
        label->set_line_wrap(true);
        label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    }
    // Each label keeps pad_ to the window's edges; the message follows the size's.
    sizeRow_.pack_start(size_, Gtk::PACK_SHRINK, pad_);
    sizeRow_.pack_start(note_, Gtk::PACK_SHRINK);
    plateRow_.pack_start(plate_, Gtk::PACK_SHRINK, pad_);
    serverRow_.pack_start(server_, Gtk::PACK_SHRINK, pad_);
    gameRow_.pack_start(game_, Gtk::PACK_SHRINK, pad_);
    for (Gtk::HBox* row : {&sizeRow_, &plateRow_, &serverRow_, &gameRow_}) {
        pack_start(*row, Gtk::PACK_SHRINK);
        row->show_all();
    }
    // The drawn name's row is there also without one, so that the area keeps its height.
    plateRow_.set_size_request(-1, rowHeight_);
    plate_.hide();
    // A new font of the desktop's takes other heights.
    size_.signal_style_changed().connect([this](const Glib::RefPtr<Gtk::Style>&) {
        arranged_ = false;
        if (live_)
            LayOut();
    });
    plate_.SetPixelScale(scale.glyphs);
    if (AccessibilityLayerLoaded())
        plate_.get_accessible()->set_role(Atk::ROLE_IMAGE);
    // The plate shows the name as the game draws it, on the lists' grey plate, on the area's own
    // background.
    plate_.OnPaint = [this](TImage& canvas) {
        const Gdk::Color bg = get_style()->get_bg(Gtk::STATE_NORMAL);
        Fill(canvas, TBGRAPixel{static_cast<std::uint8_t>(bg.get_blue() >> 8),
                                static_cast<std::uint8_t>(bg.get_green() >> 8),
                                static_cast<std::uint8_t>(bg.get_red() >> 8), 255});
        DrawNamePlate(glyphs_, facts_.shown, canvas, TPlateAlign::Right);
    };
}

void TStatusLine::Show(const TStatusFacts& facts) {
    // The main window asks again after each change it hears of, mostly for the same facts.
    if (facts.size == facts_.size && facts.shown == facts_.shown && facts.server == facts_.server &&
        facts.game == facts_.game && facts.message == facts_.message && !line_.empty())
        return;
    const TStatusFacts was = std::exchange(facts_, facts);
    std::string line = facts.size;
    for (const std::string* part : {&facts.server, &facts.game})
        if (!part->empty())
            line += "    " + *part;
    line_ = BytesToDisplay(line);
    message_ = BytesToDisplay(facts.message);
    arranged_ = false;
    if (live_) {
        LayOut();
        Announce(was);
    }
}

void TStatusLine::Announce(const TStatusFacts& was) {
    if (!AccessibilityLayerLoaded())
        return;
    // A reader speaks a notice as it comes, cutting short what it was saying: the size would cut
    // off the echo of every key typed, and so would what servers show while only the name in it
    // changes. One notice holds all that changed at once.
    std::string notice;
    const auto add = [&notice](const std::string& text) {
        if (text.empty())
            return;
        if (!notice.empty())
            notice += notice.back() == '.' ? " " : ". ";
        notice += text;
    };
    if (facts_.message != was.message)
        add(facts_.message);
    if (facts_.why != was.why)
        add(facts_.server);
    if (facts_.game != was.game)
        add(facts_.game);
    AnnounceInStatusBar(*this, BytesToDisplay(SpokenText(notice)));
}

void TStatusLine::LayOutFromNowOn() {
    // The labels take their styles from the window's theme as they are first measured, which
    // comes after this: taken now, the layout below is made in them, and only once.
    for (Gtk::Label* label : {&size_, &note_, &server_, &game_})
        label->ensure_style();
    live_ = true;
    if (!arranged_)
        LayOut();
}

int TStatusLine::HeightOf(Gtk::Label& label, const std::string& text, int width) {
    const Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(text);
    layout->set_width(std::max(1, width) * PANGO_SCALE);
    layout->set_wrap(Pango::WRAP_WORD_CHAR);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    return h;
}

void TStatusLine::LayOut() {
    arranged_ = true;
    // Two lines of the labels' font as it is now.
    const int reserved = HeightOf(size_, std::string(kReservedLines - 1, '\n') + "Ag", width_);
    const int words = width_ - 2 * pad_; // a label's room for its text

    const std::string size = BytesToDisplay(facts_.size);
    size_.set_text(size);
    const int sizeWidth = size_.create_pango_layout(size)->get_pixel_logical_extents().get_width();
    // The message takes the rest of the first row beside the size.
    const int noteRoom = std::max(1, width_ - sizeWidth - 3 * pad_);
    note_.set_text(message_);
    note_.set_size_request(noteRoom, -1);
    sizeRow_.set_size_request(
        width_, std::max({rowHeight_, reserved, HeightOf(note_, message_, noteRoom)}));

    // The drawn name, shrunk to the row's width where it must be (to half size at most).
    const int visible = static_cast<int>(StripColorCodes(facts_.shown).size());
    const int plate =
        facts_.shown.empty() ? 0 : (visible * kGlyphCell + 3 * kPlateMargin) * scale_.glyphs;
    if (plate > 0) {
        plate_.set_size_request(std::min(plate, words), rowHeight_);
        plate_.show();
        plate_.Invalidate();
        SetAccessibleName(plate_,
                          BytesToDisplay("Servers draw: " + SpokenColoredName(facts_.shown)));
    } else {
        plate_.hide();
    }
    // What servers show, in words, and what the game starts with, each on lines of its own.
    for (const auto& [label, text] : {std::pair{&server_, BytesToDisplay(facts_.server)},
                                      {&game_, BytesToDisplay(facts_.game)}}) {
        label->set_text(text);
        label->set_size_request(words,
                                std::max({rowHeight_, reserved, HeightOf(*label, text, words)}));
    }
    // The game's low glyphs, which the labels can only show as stand-ins, read by their shapes.
    for (const auto& [label, text] :
         {std::pair{&note_, &facts_.message}, {&server_, &facts_.server}, {&game_, &facts_.game}})
        SetAccessibleName(*label, BytesToDisplay(SpokenText(*text)));
    // The words of all the facts, for the tooltip.
    size_.set_tooltip_text(message_.empty() ? line_ : message_ + "    " + line_);
}
