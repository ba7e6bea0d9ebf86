// Number texts under the program-wide number format.

#include "Errors.h"
#include "DecimalSeparator.h"
#include "NumberTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The message of the EConvertError that StrToFloat raises on text; a test failure and "" when it
// converts instead.
std::string Message(const QString& text)
{
    return testfiles::Raised<EConvertError>([&] { StrToFloat(text); });
}

TEST(StrToFloat, ReadsDecimalNumbers)
{
    const DecimalSeparator dot(u'.');
    struct Case {
        const char* text;
        // Kept as long double so each comparison with StrToFloat's result is exact.
        long double value;
    };
    const Case cases[] = {{"0", 0.0L},     {"7", 7.0L},        {"2.5", 2.5L},     {"-3", -3.0L},
                          {"+15", 15.0L},  {"  4 \t", 4.0L},   {".5", 0.5L},      {"5.", 5.0L},
                          {"1e3", 1000.0L}, {"-2.5E-1", -0.25L}, {"12345678", 12345678.0L}};
    for (const Case& c : cases) EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
    // Past a double's range the value is still returned; past even extended range it becomes
    // infinity or zero rather than being refused.
    EXPECT_EQ(StrToFloat("1e4000"), 1e4000L);
    EXPECT_EQ(StrToFloat("1e99999"), HUGE_VALL);
    EXPECT_EQ(StrToFloat("-1e99999"), -HUGE_VALL);
    EXPECT_EQ(StrToFloat("1e-99999"), 0.0L);
}

TEST(StrToFloat, RefusesWhatIsNotANumberWithTheTextInTheMessage)
{
    const DecimalSeparator dot(u'.');
    // The message quotes the text as given, so the empty text appears as ''.
    for (const char* text : {"", "+", "-", ".", "abc", "1,5", "1e", "1e+", "--1", "1 2", "٣", "inf", "nan", "0x10"})
        EXPECT_EQ(Message(QString::fromUtf8(text)), std::string("'") + text + "' は浮動小数点数ではありません")
            << text;
}

TEST(StrToFloat, FollowsTheDecimalSeparator)
{
    const DecimalSeparator comma(u',');
    EXPECT_EQ(StrToFloat("2,5"), 2.5L);
    // The separator is swapped, not added: under a comma the dot is refused.
    EXPECT_EQ(Message("2.5"), "'2.5' は浮動小数点数ではありません");
}

TEST(Round, GoesToTheNearestHalvesToEven)
{
    // Halves go to the even neighbour, e.g. 2.5 gives 2 and 7.5 gives 8; -2^63 is INT64_MIN and
    // fits, while 2^63 is one past INT64_MAX and, like NaN and infinity, gives nullopt.
    const std::pair<long double, std::int64_t> cases[] = {
        {2.5L, 2}, {7.5L, 8}, {-2.5L, -2}, {6.99999988L, 7}, {6.48L, 6}, {0.0L, 0}, {20.0L, 20},
        {-9223372036854775808.0L, INT64_MIN}};
    for (const auto& [value, whole] : cases) EXPECT_EQ(Round(value), whole) << double(value);
    for (long double bad : {std::numeric_limits<long double>::quiet_NaN(), HUGE_VALL, 9223372036854775808.0L})
        EXPECT_EQ(Round(bad), std::nullopt);
}

TEST(FloatToStr, WritesGeneralFormat)
{
    const DecimalSeparator comma(u',');
    EXPECT_EQ(FloatToStr(7.0L), "7");
    EXPECT_EQ(FloatToStr(-20.0L), "-20");
    EXPECT_EQ(FloatToStr(123456789012345.0L), "123456789012345");
    EXPECT_EQ(FloatToStr(0.25L), "0,25");
    // 15 whole digits stay plain, but 1e20 switches to an exponent with a capital E.
    EXPECT_EQ(FloatToStr(1e20L), "1E20");
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(FormatFixed, WritesSevenDecimalsRightAligned)
{
    const DecimalSeparator dot(u'.');
    EXPECT_EQ(FormatFixed(0.000123456L, 9, 7), "0.0001235");
    EXPECT_EQ(FormatFixed(0.0L, 9, 7), "0.0000000");
    EXPECT_EQ(FormatFixed(1.0L, 12, 7), "   1.0000000");
    // The width is only a minimum: 1e30 has 31 digits, a separator and 7 decimals, 39 characters
    // in all.
    EXPECT_EQ(FormatFixed(1e30L, 9, 7).size(), 39);
    // Destroyed before dot, so the separator goes back to the dot and then to the test's own.
    const DecimalSeparator comma(u',');
    EXPECT_EQ(FormatFixed(0.000123456L, 9, 7), "0,0001235");
}

// run and add read one notation; only the decimal separator (and the range, a float's against
// StrToFloat's extended precision) differs.
TEST(ParseCNumber, ReadsTheNotationThatStrToFloatReads)
{
    const DecimalSeparator dot(u'.');
    for (const char* text : {"0", "-.5", "+5.", "1e3", "2.5E-2", "-0", ".", "inf", "nan", "infinity", "0x10", "1e",
                             "--1", "1,5", "+-1", "1.2.3"}) {
        // A text is expected to parse with ParseCNumber exactly when StrToFloat raises nothing for
        // it.
        bool converts = true;
        try {
            StrToFloat(QString::fromLatin1(text));
        } catch (const EConvertError&) {
            converts = false;
        }
        EXPECT_EQ(ParseCNumber(text).has_value(), converts) << text;
    }
    bool outOfRange = false;
    // 1e39 is above a float's largest value (about 3.4e38), so it is refused and the flag is set,
    // although StrToFloat reads it.
    EXPECT_EQ(ParseCNumber("1e39", &outOfRange), std::nullopt);
    EXPECT_TRUE(outOfRange);
}

} // namespace
