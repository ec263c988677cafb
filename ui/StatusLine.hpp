// The main window's status line: the name's size and, when a server changes the name, what it
// shows, drawn in the game's glyphs and colours beside the words, and why. It takes one row when
// that holds everything and two otherwise, never cutting a word off.
#pragma once

#include "names/Glyphs.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/Shape.hpp"

#include <gtkmm/box.h>
#include <string>

class TStatusLine : public Gtk::VBox {
  public:
    // The height of one row, and the room the window gives the line.
    static constexpr int RowHeight = 20;

    // The server's version of the name is drawn with glyphs; width and the rows' heights are
    // designed ones, drawn at scale.
    TStatusLine(const TFormScale& scale, int width, const TGlyphSet& glyphs);

    // head: the words before the server's version of the name (shown, empty when servers show
    // the name as it is); tail: the words after it. line is the whole text in one string, which
    // the accessibility layer reads.
    void Show(const std::string& head, const std::string& shown, const std::string& tail,
              const std::string& line);
    // Until the first call of this, Show keeps what it is given without measuring or arranging
    // it; the window calls it as it first shows, so that the many changes of a start-up cost one
    // layout. Lays out what Show was last given; from then on each Show lays out at once.
    void LayOutFromNowOn();

    // The whole text, as given to Show, as the desktop shows it.
    const std::string& Text() const { return line_; }
    // The server's version as drawn, and the words of each row as shown.
    const std::string& Shown() const { return shown_; }
    Gtk::Label& Head() { return head_; }
    Gtk::Label& Tail() { return tail_; }
    TShape& Plate() { return plate_; }
    // Rows in use: 1 or 2 (a row may wrap its words onto a second line).
    int Rows() const { return rows_; }

  private:
    void LayOut();
    void Arrange(bool oneRow, bool plateBelow, bool headWraps);

    const TGlyphSet& glyphs_;

    const TFormScale scale_;
    const int width_, rowHeight_, pad_, gap_; // in pixels
    Gtk::HBox row1_, row2_;
    TLabel head_;
    TShape plate_;
    TLabel tail_;
    std::string shown_, line_;
    std::string shownHead_, shownTail_; // as given to the last Show, so a repeat changes nothing
    bool arranged_ = false;             // to the texts of the last Show
    bool live_ = false;                 // LayOutFromNowOn was called
    int rows_ = 1;
};
