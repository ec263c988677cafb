#include "ui/frmuCfg.hpp"

TfrmCfg* frmCfg = nullptr;

TfrmCfg::TfrmCfg() : TForm("frmCfg", "Configuration", 494, 161, TBorder::Resizable) {
    frmCfg = this;
    FormCreate();
}

TfrmCfg::~TfrmCfg() {
    frmCfg = nullptr;
}
