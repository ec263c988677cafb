/*
 * Parses doubles against a private C locale, made once per object and freed with it.
 */
#include "platform/CNumbers.hpp"

#include <cstdlib>

TCNumbers::TCNumbers() : c_(::newlocale(LC_ALL_MASK, "C", locale_t(0))) {}

TCNumbers::~TCNumbers() {
    if (c_)
        ::freelocale(c_);
}

double TCNumbers::Atof(const std::string& text) const {
    return c_ ? ::strtod_l(text.c_str(), nullptr, c_) : std::atof(text.c_str());
}
