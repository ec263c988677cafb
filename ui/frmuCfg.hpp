// The Configuration window.
#pragma once

#include "platform/widgets/Form.hpp"

class TfrmCfg : public TForm {
  public:
    TfrmCfg();
    ~TfrmCfg() override;
};

// The one window of this kind while it exists; created at start-up.
extern TfrmCfg* frmCfg;
