/*
 * Holds the single definition behind the header's extern constant.
 */
#include "common/uCommon.hpp"

const std::string LocalDir;
