// The About window: the program's name, version, credit and licence notice.
#pragma once

#include "platform/widgets/Buttons.hpp"
#include "platform/widgets/Form.hpp"
#include "platform/widgets/Labels.hpp"

class TfrmAbout : public TForm {
  public:
    TfrmAbout();
    ~TfrmAbout() override;

    TStaticText stAbout;
    TBitBtn btnOK;

    void btnOKClick();
};

extern TfrmAbout* frmAbout;

// The text stAbout shows.
extern const char* const kAboutText;
