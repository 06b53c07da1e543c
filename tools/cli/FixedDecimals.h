// A float written with a fixed number of decimals, as std::to_chars writes
// it in the fixed format (the value's exact binary expansion rounded to the
// nearest, a tie to the even last digit), several times faster: the tables
// of the command-line tool print a scan time for every scan of a run.
#pragma once

#include <charconv>

// Writes value into [first, last) with decimals digits after the point
// (0 to 9); the result as std::to_chars(first, last, double(value),
// std::chars_format::fixed, decimals) gives it, characters and all.
std::to_chars_result FixedDecimals(char* first, char* last, float value, int decimals);
