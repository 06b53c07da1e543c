// Number-to-text conversions in the manner of the old C run time.
#pragma once

#include <string>

// The digits of a value rounded to ndigits places after the decimal point, as
// the C library's fcvt gives them: no decimal point, no leading zeros, and
// decpt, the position of the decimal point relative to the first digit. The
// value is first taken to 17 significant digits and then rounded half away
// from zero at the requested place, as the old run time did. Zero gives
// ndigits zeros with decpt 0; a value that rounds to nothing gives no digits
// and decpt = -ndigits.
struct FcvtDigits {
    std::string digits;
    int decpt = 0;
    bool negative = false;
};
FcvtDigits Fcvt(double value, int ndigits);

// Joins fcvt digits into fixed-point text: "12.50", "0.05", "13." (no sign).
std::string FixedPointText(const FcvtDigits& d);
