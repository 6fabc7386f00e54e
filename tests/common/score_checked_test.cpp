// The number reader run under the undefined-behaviour checks (this suite is built with them and
// stops at the first fault): texts of any length, in every form the files and boxes hold, are
// read without overflowing.

#include "common/score.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

using namespace kta;

TEST(CheckedNumberReader, ReadsLongDigitTextsWithoutOverflow)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"123456789012345", 123456789012345.0},        // 15 digits: the plain form
        {"1234567890123456", 1234567890123456.0},      // 16: read the long way
        {"1234567890123456789", 1234567890123456789.0}, // 19: past what a 64-bit number holds
        {"99999999999999999999", 1e20},
        {" 98765432109876543210.5", 98765432109876543210.5},
        {"12345678901234.56789", 12345678901234.56789}, // more than 15 digits in all
        {"1.0000000000000000001", 1.0},
        {"000000000000000000012", 12.0},                // leading zeros count as digits
        {"0.0000001", 0.0000001},                       // seven decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(valOf(text), c.value);
        const double read = static_cast<double>(ReadNumber::read(text).cut()) / 1000.0;
        if (std::abs(c.value) < 1e12) {
            EXPECT_NEAR(read, c.value, 0.001);
        }
    }
}
