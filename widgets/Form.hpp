// The form base every window derives from: a fixed client area on which controls sit at pixel
// positions, a modal show that runs a nested loop, and Escape as the cancel button.
#pragma once

#include <functional>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>
#include <string>
#include <vector>

enum class TBorder { Fixed, Resizable };

// How large a form is drawn: layout multiplies the sizes the form was designed with (at 96 dpi
// with the desktop's default font, Sans 10), and glyphs is the whole factor images of pixels
// (the game's glyphs, button pictures) are enlarged by, pixel for pixel, as the game enlarges its
// font: the largest one that fits into layout, at least 1.
struct TFormScale {
    double layout = 1;
    int glyphs = 1;

    // A designed length in pixels at this scale.
    int Px(int designed) const;
    // The scale for a screen of dpi dots per inch whose theme font is fontPoints large: the
    // screen's dpi over 96 to the nearest quarter, never below 1, times the font's size over 10
    // points where it is larger, rounded up to a quarter (a smaller font leaves the sizes as
    // designed; the controls' own fonts are given in pixels).
    static TFormScale For(double dpi, double fontPoints);
};

// The scale of the default screen with the theme font in force now (Xft.dpi or the desktop's
// settings give the screen's resolution; 96 dpi where none is set). GTK+ 2 has no window scale of
// its own: GDK_SCALE changes nothing in it.
TFormScale ScreenScale();

class TForm : public Gtk::Window {
  public:
    // The window is centred on the desktop whenever it is shown. A fixed border keeps the client
    // area at exactly width x height; a resizable one starts there and keeps controls in place.
    // Every size and place given to the form is a designed one, which it draws at its scale,
    // taken from the screen and its theme font as the form is made.
    TForm(const std::string& name, const std::string& caption, int clientWidth, int clientHeight,
          TBorder border);
    TForm(const TForm&) = delete;
    ~TForm() override;
    TForm& operator=(const TForm&) = delete;

    // Puts a control on the client area with exactly this allocation.
    void Place(Gtk::Widget& control, int left, int top, int width, int height);
    // Puts a control of pixelWidth x pixelHeight in the middle of the place designed for it.
    void PlaceCentred(Gtk::Widget& control, int left, int top, int width, int height,
                      int pixelWidth, int pixelHeight);
    // When the client area is wider than the form was made, a placed control grows by the
    // difference (stretch) or moves right by it, so it keeps its distance to the right edge.
    void AnchorRight(Gtk::Widget& control, bool stretch);
    // Keyboard focus moves through these controls in this order; others take no focus by Tab.
    void SetTabOrder(const std::vector<Gtk::Widget*>& controls);
    // A row of controls that is one stop of the tab order, entered at the one that had the focus
    // last (at first the row's first one, which SetTabOrder lists): Left and Right move along the
    // row, Home and End to its ends. Called after SetTabOrder.
    void SetTabRow(const std::vector<Gtk::Widget*>& row);
    // Escape without modifier keys, with the focus anywhere in the window, clicks this button.
    void SetCancelButton(Gtk::Button& button);
    // Enter without modifier keys clicks this button, unless the focus is on another push
    // button, which Enter then presses as usual.
    void SetDefaultButton(Gtk::Button& button);
    // keyval with exactly these modifiers (Ctrl, Shift, Alt, Super), with the focus anywhere in
    // the window, runs action before any control sees the key. Letters match in either case.
    void AddShortcut(guint keyval, Gdk::ModifierType modifiers, std::function<void()> action);
    // The window's icon in every size given, largest first or in any order.
    void SetWindowIcon(const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& sizes);

    // Shows the window modally, as a dialog of the window that opens it (see ModalParent), and
    // returns once it has been hidden (by Close, the window manager's close button or anything
    // else that hides it). The opener gets the focus back. A screen reader sees it as a dialog.
    void ShowModal();
    // Hides the window; a modal show then returns. The window object stays, with its state.
    void Close();

    // A strip of this height along the bottom, below the client area: the window grows by it and
    // every control keeps its place.
    void PlaceStatusLine(Gtk::Widget& line, int height);

    Gtk::Fixed& ClientArea() { return client_; }
    const TFormScale& Scale() const { return scale_; }

    // Sets a control's font to the default family at a designed pixel height, drawn at the form's
    // scale: a positive height is the cell height (ascent plus descent), a negative one the
    // character (em) height. Labels inside the control, such as a button's caption, take the same
    // font, which is returned, so that text can be measured in it before the control applies it.
    Pango::FontDescription SetFontHeight(Gtk::Widget& control, int height) const;

  protected:
    // Derived constructors call FormCreate once their controls exist; FormShow runs each time
    // the window is about to appear.
    virtual void FormCreate() {}
    virtual void FormShow() {}

    void on_show() override;
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_delete_event(GdkEventAny* event) override;

  private:
    const TFormScale scale_;
    Gtk::Fixed client_;
    Gtk::VBox withStatus_; // holds client_ and the status line once there is one
    std::vector<Gtk::Widget*> tabOrder_;
    Gtk::Button* cancel_ = nullptr;
    Gtk::Button* default_ = nullptr;
    int designWidth_;
    std::vector<std::pair<Gtk::Widget*, bool>> rightAnchored_; // control, stretch
    struct TShortcut {
        guint keyval;
        guint modifiers;
        std::function<void()> action;
    };
    std::vector<TShortcut> shortcuts_;
    bool showing_ = false;
    bool closedWhileShowing_ = false;
};

// The window a dialog or message box opened now belongs to: the form shown modally last that is
// still open, else the first form created (the main window); null when that is not on screen.
Gtk::Window* ModalParent();

// Makes a hidden window a dialog of parent for the window manager: transient for it, centred on
// it and without a taskbar entry of its own. Without a parent on screen it is a dialog centred on
// the desktop, with its own taskbar entry so that it cannot get lost.
void AttachDialog(Gtk::Window& dialog, Gtk::Window* parent);

// Sets a control's font to the default family at a height in pixels, as TForm::SetFontHeight
// does at its scale; returns the font.
Pango::FontDescription SetFontHeight(Gtk::Widget& control, double height);


// The widget name tests look controls up by, and the name the accessibility bus shows.
void SetNames(Gtk::Widget& control, const std::string& widgetName,
              const std::string& accessibleName);
