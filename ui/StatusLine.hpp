// The main window's status area, with a place for each of its facts: the name's size, what servers
// show of it (drawn in the game's glyphs and colours, and in words), what the game starts with,
// and a passing message (of the map, a paste or a tool) beside the size. Its rows are as high as
// the longest of their usual texts needs at the window's width, so the window keeps one height
// while a name is typed; a longer text makes its row taller, never cut. To a screen reader it is
// a status bar that announces what changed, but not the size, which changes with every key.
#pragma once

#include "names/Glyphs.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/Shape.hpp"

#include <gtkmm/box.h>
#include <string>

// What the status area shows; an empty text leaves its place blank.
struct TStatusFacts {
    std::string size;    // "13 of 35 bytes"
    std::string shown;   // the server's version of the name, to draw; empty when it is as typed
    std::string server;  // what servers show, in words, and why
    std::string why;     // why alone: server is announced when it changes
    std::string game;    // what the game starts with
    std::string message; // the last action's notice
};

class TStatusLine : public Gtk::VBox {
  public:
    // The least height of a row.
    static constexpr int RowHeight = 20;

    // width and the rows' heights are designed ones, drawn at scale; the server's version of the
    // name is drawn with glyphs.
    TStatusLine(const TFormScale& scale, int width, const TGlyphSet& glyphs);

    void Show(const TStatusFacts& facts);
    // Until the first call of this, Show keeps what it is given without measuring or arranging
    // it; the window calls it as it first shows, so that the many changes of a start-up cost one
    // layout. Lays out what Show was last given; from then on each Show lays out at once, and
    // tells a screen reader of the facts it changes: a new message, a new start of the game, a
    // new reason why servers show the name otherwise.
    void LayOutFromNowOn();

    // The facts in one line, as the desktop shows their words, without the message; and the
    // message.
    const std::string& Text() const { return line_; }
    const std::string& Message() const { return message_; }
    // The server's version as drawn.
    const std::string& Shown() const { return facts_.shown; }
    Gtk::Label& Size() { return size_; }
    Gtk::Label& Note() { return note_; }
    Gtk::Label& Server() { return server_; }
    Gtk::Label& Game() { return game_; }
    TShape& Plate() { return plate_; }

  private:
    void LayOut();
    // Tells a screen reader what changed from was to facts_.
    void Announce(const TStatusFacts& was);
    // The height label needs for text wrapped at width.
    int HeightOf(Gtk::Label& label, const std::string& text, int width);

    const TGlyphSet& glyphs_;
    const TFormScale scale_;
    const int width_, rowHeight_, pad_; // in pixels

    // The size and the message; the drawn name; the server's words; the game's start.
    Gtk::HBox sizeRow_, plateRow_, serverRow_, gameRow_;
    TLabel size_, note_, server_, game_;
    TShape plate_;
    TStatusFacts facts_;
    std::string line_, message_;
    bool arranged_ = false; // to the facts of the last Show
    bool live_ = false;     // LayOutFromNowOn was called
};
