#include "ui/frmuModSelect.hpp"

TfrmModSelect* frmModSelect = nullptr;

TfrmModSelect::TfrmModSelect() : TForm("frmModSelect", "Mod Select", 473, 369, TBorder::Fixed) {
    frmModSelect = this;
    FormCreate();
}

TfrmModSelect::~TfrmModSelect() {
    frmModSelect = nullptr;
}
