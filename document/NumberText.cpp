/*
 * Turns doubles into decimal digits and fixed-point text, and reads a decimal number back from
 * text. Fcvt rounds by working on decimal characters, and FixedPointText places the point from the
 * resulting digits and decpt. The sign travels separately in negative, so a caller has to add it.
 * LeadingDecimal is independent of that pair and keeps no state.
 */
#include "document/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

FcvtDigits Fcvt(double value, int ndigits) {
    FcvtDigits out;
    if (ndigits < 0) {
        ndigits = 0;
    }
    if (!std::isfinite(value)) {
        out.digits = std::isnan(value) ? "NaN" : "Inf";
        // Putting the point after the last letter makes FixedPointText return "NaN." or "Inf.".
        out.decpt = static_cast<int>(out.digits.size());
        out.negative = std::signbit(value);
        return out;
    }
    // Negative zero compares as not negative, but a negative value that rounds to nothing keeps
    // the flag.
    out.negative = value < 0.0;
    const double a = std::fabs(value);
    if (a == 0.0) {
        out.digits.assign(static_cast<size_t>(ndigits), '0');
        out.decpt = 0;
        return out;
    }
    // 17 significant digits: d.dddddddddddddddde[+-]XX
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16e", a);
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            mantissa.push_back(*p);
        }
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int decpt = exponent + 1;
    // 12.5 has exponent 1 and decpt 2, so two places keep 4 digits. Zero still goes on to
    // rounding: 0.06 at one place keeps none, yet its 6 rounds up to "1" with decpt 0.
    const long keep = static_cast<long>(decpt) + ndigits; // digits to keep
    if (keep < 0) {
        out.decpt = -ndigits;
        return out;
    }
    std::string digits = mantissa.substr(0, static_cast<size_t>(std::min<long>(keep, 17)));
    const bool roundUp = keep < 17 && mantissa[static_cast<size_t>(keep)] >= '5';
    if (keep > 17) {
        digits.append(static_cast<size_t>(keep - 17), '0');
    }
    if (roundUp) {
        // The carry runs left through nines: 9.996 at two places goes from "999" to "1000", and
        // decpt from 1 to 2.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++decpt;
        }
    }
    if (digits.empty()) {
        out.decpt = -ndigits;
        return out;
    }
    out.digits = digits;
    out.decpt = decpt;
    return out;
}

std::string FixedPointText(const FcvtDigits& d) {
    if (d.decpt > 0) {
        const size_t p = static_cast<size_t>(d.decpt);
        if (p >= d.digits.size()) {
            return d.digits + std::string(p - d.digits.size(), '0') + ".";
        }
        return d.digits.substr(0, p) + "." + d.digits.substr(p);
    }
    // Digits "5" with decpt -1 give "0.05"; no digits with decpt -2 give "0.00".
    return "0." + std::string(static_cast<size_t>(-d.decpt), '0') + d.digits;
}

double LeadingDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own here, and no "inf" or "nan": atof
    // would, but no data file of ours writes them and they are no number to
    // show.
    if (i >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                              std::chars_format::general);
    (void)end;
    // A lone "." passes the test above but fails here.
    if (error != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}
