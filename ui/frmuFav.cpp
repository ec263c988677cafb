#include "ui/frmuFav.hpp"

#include "common/MessageBoxes.hpp"
#include "model/Model.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "names/SpokenText.hpp"
#include "ui/Art.hpp"
#include "ui/NamePlate.hpp"
#include "widgets/Hints.hpp"

#include <gdk/gdkkeysyms.h>
#include <string>

namespace {

// White or yellow names stay readable on the light list, and the row's own colour, the highlight
// included, shows around the plate.
void DrawRowName(const TGlyphSet& glyphs, const std::string& name, TImage& canvas) {
    DrawNamePlate(glyphs, name, canvas, TPlateAlign::Centre);
}

} // namespace

TfrmFav::TfrmFav(TModel& model)
    : TForm("frmFav", "Favorites", 459, 459, TBorder::Fixed), btnSelect("_Select"),
      btnRemove("_Remove"), btnCancel("_Cancel"), model_(model) {
    SetWindowIcon(MarlixIconSizes());

    SetNames(sgNames, "sgNames", "Favorite names");
    sgNames.SetCell(0, "Favorite names");
    SetFontHeight(sgNames.View(), 16);
    SetFontHeight(sgNames.TitleLabel(), 16);
    sgNames.SetCellPainter(
        [this](const std::string& name, TImage& canvas) {
            DrawEnlarged(canvas, Scale().glyphs,
                         [&](TImage& row) { DrawRowName(model_.Glyphs(), name, row); });
        },
        (kGlyphCell + 2 * kPlateMargin) * Scale().glyphs);
    // A screen reader says the name as a player would, without its codes.
    sgNames.SetCellSpeech(SpokenPlainName, SpokenText);
    sgNames.signal_selection().connect(sigc::mem_fun(*this, &TfrmFav::sgNamesSelection));
    Place(sgNames, 9, 8, 440, 360);

    SetNames(shpPrv, "shpPrv", "Preview");
    shpPrv.SetBrushColor(72, 72, 72);
    shpPrv.SetPixelScale(Scale().glyphs);
    shpPrv.OnPaint = [this](TImage& canvas) { shpPrvPaint(canvas); };
    Place(shpPrv, 8, 376, 441, 33);

    PlaceButton(*this, btnSelect, "btnSelect", 16, 8, 416, 192, 32,
                sigc::mem_fun(*this, &TfrmFav::btnSelectClick));
    PlaceButton(*this, btnRemove, "btnRemove", 16, 208, 416, 104, 32,
                sigc::mem_fun(*this, &TfrmFav::btnRemoveClick));
    PlaceButton(*this, btnCancel, "btnCancel", 16, 320, 416, 129, 32,
                sigc::mem_fun(*this, &TfrmFav::btnCancelClick));
    btnRemove.SetGlyph(ButtonPicture(TButtonPicture::Minus));
    btnCancel.SetGlyph(ButtonPicture(TButtonPicture::Quit));
    SetTabOrder({&btnSelect, &btnRemove, &btnCancel, &sgNames});
    SetDefaultButton(btnSelect);
    SetCancelButton(btnCancel);
    SetUpHints();
    AddShortcut(GDK_Delete, Gdk::ModifierType(0), [this] { btnRemoveClick(); });
    AddShortcut(GDK_KP_Delete, Gdk::ModifierType(0), [this] { btnRemoveClick(); });
    // A double click on a name picks it, as Select does.
    sgNames.View().signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) { btnSelectClick(); });

    FormCreate();
    ShowFavorites();
    connections_ +=
        model_.signal_favorites_changed().connect(sigc::mem_fun(*this, &TfrmFav::ShowFavorites));
}

// Touches only what differs, so that the user's own move of the highlight, which the model
// reports back, leaves the grid alone.
void TfrmFav::ShowFavorites() {
    const TStringList& names = model_.Favorites();
    const int rows = static_cast<int>(names.size()) + 1;
    if (sgNames.RowCount() != rows)
        sgNames.SetRowCount(rows);
    for (int r = 1; r < rows; ++r)
        if (sgNames.Cell(r) != names[r - 1])
            sgNames.SetCell(r, names[r - 1]);
    if (sgNames.Row() != model_.HighlightedFavorite() + 1)
        sgNames.SetRow(model_.HighlightedFavorite() + 1);
}

// The list has the focus, so the arrow keys, Enter and Delete act on it at once.
void TfrmFav::FormShow() {
    sgNames.View().grab_focus();
}

void TfrmFav::FormCreate() {
    sgNames.SetColWidth(440 - 4);
}

void TfrmFav::btnSelectClick() {
    const int r = sgNames.Row();
    if (r <= 0) {
        ShowMessageBox("Error", "No name is selected.", TMsgKind::Warning);
        return;
    }
    model_.SetPlayerName(sgNames.Cell(r));
    Close();
}

// The last row moves into the removed one's place; the preview keeps its picture until the panel
// is next painted.
void TfrmFav::btnRemoveClick() {
    const int r = sgNames.Row();
    if (r <= 0)
        return;
    model_.RemoveFavorite(r - 1);
}

void TfrmFav::btnCancelClick() {
    Close();
}

void TfrmFav::sgNamesSelection(int, int row) {
    model_.SetHighlightedFavorite(row - 1);
    shpPrv.Invalidate();
    shpPrv.Repaint();
}

void TfrmFav::shpPrvPaint(TImage& canvas) {
    const int highlighted = model_.HighlightedFavorite();
    if (highlighted >= 0)
        DrawColoredName(model_.Glyphs(), model_.Favorites()[highlighted], canvas);
}

void TfrmFav::SetUpHints() {
    SetHint(btnSelect, "Make the highlighted name the player name (Enter, or a double click)");
    SetHint(btnRemove, "Remove the highlighted name from the favorites");
    SetHint(btnCancel, "Close without changing the name (Escape)");
}
