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

// The leading decimal number of text, as the C library's atof reads it in
// the "C" locale: leading white space, an optional sign, digits with at most
// one '.', an optional exponent; reading stops at the first character that
// cannot belong to the number. 0 when there is none; values beyond the
// double's range give 0. The decimal point is always '.', whatever the
// user's locale: data files and command lines are written that way.
double LeadingDecimal(const std::string& text);
