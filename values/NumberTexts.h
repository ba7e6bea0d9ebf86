#pragma once
// Conversions between numbers and texts for the commands, all under the program-wide number
// format FormatSettings. Texts are parsed and written here, never by locale-dependent C
// functions, so the decimal separator is exactly the one FormatSettings names.

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    // The user's regional settings.
    static TFormatSettings FromSystem();
};

// Taken from the user's regional settings at start; tests may set it.
extern TFormatSettings FormatSettings;

// A decimal number text: blanks around it, an optional sign, digits with an optional
// fraction after the decimal separator, an optional exponent. Anything else raises
// EConvertError with "'<text>' は浮動小数点数ではありません".
long double StrToFloat(const QString& S);

// The nearest whole number, halves to the even neighbour; nothing for NaN or a value
// outside the signed 64-bit range.
std::optional<std::int64_t> Round(long double value);

// General format with 15 significant digits: a whole number prints as its digits.
QString FloatToStr(long double value);

// Fixed notation with the given decimals, right-aligned to width: Format("%9.7f") is
// FormatFixed(value, 9, 7).
QString FormatFixed(long double value, int width, int decimals);

// Numbers for scripts and data files, in the C format whatever the locale or FormatSettings:
// the shortest text that reads back as the same float.
std::string CNumber(float value);
// The float as a double that JSON writes with the float's own shortest text.
double JsonNumber(float value);
// The same text, added to the end of text.
void AppendCNumber(std::string& text, float value);
// A whole text in the C format (an optional sign, digits, a fraction after a dot, an
// exponent: StrToFloat's notation with a dot); nothing for anything else. outOfRange, where given, tells whether the
// text was a number that a float cannot hold (too large, or too small to be told from 0).
std::optional<float> ParseCNumber(std::string_view text, bool* outOfRange = nullptr);
