// The Favorites window: a view of the model's favourites in a grid, and a preview of the
// highlighted name.
#pragma once

#include "platform/Image.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/Form.hpp"
#include "widgets/ScopedConnections.hpp"
#include "widgets/Shape.hpp"
#include "widgets/StringGrid.hpp"

#include <string>

class TModel;

// Rows 1 .. RowCount - 1 of the grid show the favourites in the model's order; its current row is
// the model's highlighted favourite.
class TfrmFav : public TForm {
  public:
    explicit TfrmFav(TModel& model);

    TStringGrid sgNames;
    TShape shpPrv;
    TBitBtn btnSelect;
    TBitBtn btnRemove;
    TBitBtn btnCancel;

    void btnSelectClick();
    void btnRemoveClick();
    void btnCancelClick();
    void sgNamesSelection(int col, int row);
    void shpPrvPaint(TImage& canvas);

  protected:
    void FormCreate() override;
    void FormShow() override;

  private:
    void SetUpHints();
    // Shows the model's favourites and its highlighted one.
    void ShowFavorites();

    TModel& model_;
    TScopedConnections connections_;
};
