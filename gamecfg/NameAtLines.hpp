// Changing the name commands of chosen lines only, for a file the game runs but never rewrites.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TLineReader;
class TLineWriter;
enum class TCopyResult;

// Copies in to out with the value of every name command (seta, set, sets, setu or the bare
// setting name, with a value) that starts on one of lines (from 1) set to name; every other byte
// as it was, nothing added.
TCopyResult CopyWithNameAt(TLineReader& in, TLineWriter& out, const std::string& name,
                           const std::vector<std::size_t>& lines);
