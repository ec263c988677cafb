// Names parameterised test cases after their "what" text, which GoogleTest wants alphanumeric.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

struct TCaseName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    }
};
