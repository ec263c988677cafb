// The About window: the program's name, version, credit and licence notice.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"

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
