// The About window: the program's name, version, credit and licence notice.
#pragma once

#include "widgets/Buttons.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"

class TfrmAbout : public TForm {
  public:
    TfrmAbout();

    TStaticText stAbout;
    TBitBtn btnOK;

    void btnOKClick();
};

// The text stAbout shows.
extern const char* const kAboutText;
