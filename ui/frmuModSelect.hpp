// The Mod Select window.
#pragma once

#include "platform/widgets/Form.hpp"

class TfrmModSelect : public TForm {
  public:
    TfrmModSelect();
    ~TfrmModSelect() override;
};

// The one window of this kind while it exists; created at start-up.
extern TfrmModSelect* frmModSelect;
