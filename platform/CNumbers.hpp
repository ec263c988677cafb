// Numbers read as the C library reads them in the C locale, whatever locale this program runs in
// (the toolkit sets the user's, where "0,5" may be a half).
#pragma once

#include <locale.h>
#include <string>

class TCNumbers {
  public:
    TCNumbers();
    ~TCNumbers();
    TCNumbers(const TCNumbers&) = delete;
    TCNumbers& operator=(const TCNumbers&) = delete;

    // atof's reading of text.
    double Atof(const std::string& text) const;

  private:
    locale_t c_; // null when the C library could not make one; Atof then uses the current locale
};
