/*
 * Lays out a fixed-size window with a notice above a single button, which closes it by click or by
 * Escape.
 */
#include "ui/frmuAbout.hpp"

#include "widgets/Hints.hpp"

// The pieces are joined at compile time, so MARLIX_VERSION must be defined as a string literal,
// quotes included.
const char* const kAboutText = "Marlix " MARLIX_VERSION "\n"
                               "\n"
                               "Copyright 2026 the Marlix developers\n"
                               "\n"
                               "Composes coloured OpenArena player names.\n"
                               "\n"
                               "Marlix is free software under the GNU General Public License, "
                               "version 2 or (at your option) any later version. It comes with "
                               "no warranty.\n"
                               "\n"
                               "OpenArena: http://www.openarena.ws\n"
                               "Licence: https://www.gnu.org/licenses/gpl-2.0.html";

TfrmAbout::TfrmAbout()
    : TForm("frmAbout", "About", 354, 359, TBorder::Fixed), stAbout(kAboutText),
      btnOK("_Frag on!") {
    SetNames(stAbout, "stAbout", "About Marlix");
    SetFontHeight(stAbout, -13);
    // The text ends at 8 + 304 = 312, which leaves 8 pixels before the button at 320; a longer
    // notice needs both moved and the form made taller.
    Place(stAbout, 8, 8, 336, 304);
    SetNames(btnOK, "btnOK", "Frag on!");
    SetFontHeight(btnOK, 16);
    btnOK.signal_clicked().connect(sigc::mem_fun(*this, &TfrmAbout::btnOKClick));
    Place(btnOK, 8, 320, 336, 30);
    // The button comes before the text, so the keyboard reaches it first.
    SetTabOrder({&btnOK, &stAbout});
    SetCancelButton(btnOK);
    SetHint(btnOK, "Close this window (Escape)");
    FormCreate();
}

void TfrmAbout::btnOKClick() {
    Close();
}
