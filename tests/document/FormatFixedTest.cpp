#include <gtest/gtest.h>

#include <cmath>

#include "document/KelvorinDoc.h"
#include "document/NumberText.h"

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, MatchesTheRunTimeConversion) {
    const FixedCase cases[] = {
        {1.5, 3, "1.500"},
        {75.0 * 0.016666668, 3, "1.250"},
        {0.05, 3, "0.050"},
        {0.005, 3, "0.005"},
        {123.4567, 2, "123.46"},
        {0.00005, 3, ""},
        {12.7, 0, "13."},
        // Below the threshold, zero and negative values give nothing.
        {0.0, 3, ""},
        {-2.5, 3, ""},
        {0.0001, 3, "0.000"},
        // Exact halves round away from zero, as the old run time did.
        {1.0625, 3, "1.063"},
        {2.5, 0, "3."},
        {0.125, 2, "0.13"},
        // A carry that adds a digit.
        {9.9996, 3, "10.000"},
        {99.5, 0, "100."},
        {1234.0, 0, "1234."},
        {0.9996, 3, "1.000"},
        // A NaN from a damaged file gives no text rather than digits of garbage.
        {std::nan(""), 3, ""},
        {123456789.123, 3, "123456789.123"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(CKelvorinDoc::FormatFixed(c.value, static_cast<int16_t>(c.decimals)), c.text)
            << c.value << " with " << c.decimals;
    }
}

TEST(Fcvt, DigitsAndDecimalPoint) {
    FcvtDigits d = Fcvt(0.05, 3);
    EXPECT_EQ(d.digits, "50");
    EXPECT_EQ(d.decpt, -1);
    d = Fcvt(12.0, 0);
    EXPECT_EQ(d.digits, "12");
    EXPECT_EQ(d.decpt, 2);
    d = Fcvt(-0.5, 2);
    EXPECT_TRUE(d.negative);
    EXPECT_EQ(FixedPointText(d), "0.50");
    d = Fcvt(0.0, 2);
    EXPECT_EQ(FixedPointText(d), "0.00");
    d = Fcvt(0.001, 2); // rounds to nothing
    EXPECT_EQ(d.digits, "");
    EXPECT_EQ(FixedPointText(d), "0.00");
}

} // namespace
