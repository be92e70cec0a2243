#pragma once
// The display format of every computed number the window shows.
#include <cstdint>
#include <string>

// Num with a number of decimals chosen by its size; nspace 0, 1 or 2 adds decimals to small and
// medium numbers; any nformat other than 0 gives "" for a non-zero number. Zero is always "0.000".
// A value exactly halfway between two printable results goes to the even last digit.
std::string NumString(double Num, uint8_t nspace, uint8_t nformat);
