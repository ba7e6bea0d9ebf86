#include "NumberTexts.h"

#include "Errors.h"
#include "Translation.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

TFormatSettings FormatSettings = TFormatSettings::FromSystem();

TFormatSettings TFormatSettings::FromSystem()
{
    const QString point = QLocale::system().decimalPoint();
    return {point.size() == 1 ? point.front() : QChar(u'.')};
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text in the C runtime's own notation, with the separator as it was written.
QString WithSeparator(std::string_view ascii)
{
    QString text = QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
    text.replace(u'.', FormatSettings.DecimalSeparator);
    return text;
}

} // namespace

long double StrToFloat(const QString& S)
{
    const auto fail = [&S]() -> long double {
        throw EConvertError(Tr("NumberTexts", "'%1' は浮動小数点数ではありません").arg(S));
    };
    qsizetype i = 0, n = S.size();
    while (i < n && S[i] <= u' ') ++i;
    while (n > i && S[n - 1] <= u' ') --n;

    // The text rewritten in the notation that from_chars reads, which no locale changes.
    std::string ascii;
    if (i < n && (S[i] == u'+' || S[i] == u'-')) {
        if (S[i] == u'-') ascii += '-';
        ++i;
    }
    int digits = 0;
    // The power of ten of the first significant digit, to tell overflow from underflow.
    long long magnitude = 0;
    bool significant = false;
    for (; i < n && IsDigit(S[i]); ++i, ++digits) {
        ascii += static_cast<char>(S[i].unicode());
        if (significant)
            ++magnitude;
        else
            significant = S[i] != u'0';
    }
    if (i < n && S[i] == FormatSettings.DecimalSeparator) {
        ascii += '.';
        for (++i; i < n && IsDigit(S[i]); ++i, ++digits) {
            ascii += static_cast<char>(S[i].unicode());
            if (!significant) {
                --magnitude;
                significant = S[i] != u'0';
            }
        }
    }
    if (digits == 0) return fail();
    long long exponent = 0;
    if (i < n && (S[i] == u'e' || S[i] == u'E')) {
        ascii += 'e';
        ++i;
        bool negative = false;
        if (i < n && (S[i] == u'+' || S[i] == u'-')) {
            negative = S[i] == u'-';
            ascii += static_cast<char>(S[i].unicode());
            ++i;
        }
        const qsizetype start = i;
        for (; i < n && IsDigit(S[i]); ++i) {
            ascii += static_cast<char>(S[i].unicode());
            if (exponent < 100000) exponent = exponent * 10 + (S[i].unicode() - u'0');
        }
        if (i == start) return fail();
        if (negative) exponent = -exponent;
    }
    if (i != n) return fail();

    long double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond extended precision: an infinity, or zero, as the arithmetic would give.
        value = magnitude + exponent > 0 ? HUGE_VALL : 0.0L;
        if (ascii.front() == '-') value = -value;
    } else if (error != std::errc() || end != ascii.data() + ascii.size()) {
        return fail();
    }
    return value;
}

std::optional<std::int64_t> Round(long double value)
{
    const long double rounded = std::nearbyint(value);  // ties to even in the default mode
    // Both bounds are exact in extended precision; NaN fails the test.
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L)) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

QString FloatToStr(long double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    // The exponent as the platform writes it: "1E20", "1E-5".
    if (const auto e = text.find('e'); e != std::string::npos) {
        std::string exponent = text.substr(e + 1);
        const bool negative = exponent.front() == '-';
        exponent.erase(0, exponent.find_first_not_of("+-0"));
        text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
    }
    return WithSeparator(text);
}

QString FormatFixed(long double value, int width, int decimals)
{
    if (std::isnan(value)) return QStringLiteral("NAN").rightJustified(width);
    if (std::isinf(value)) return (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF")).rightJustified(width);
    // Room for the widest finite extended-precision value in fixed notation.
    std::string buffer(5000 + static_cast<std::size_t>(decimals), '\0');
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals).ptr;
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    return WithSeparator(buffer).rightJustified(width);
}

std::string CNumber(float value)
{
    std::string text;
    AppendCNumber(text, value);
    return text;
}

void AppendCNumber(std::string& text, float value)
{
    // Not a number has no sign worth showing: one spelling, whatever its bits.
    if (std::isnan(value)) {
        text += "nan";
        return;
    }
    char buffer[32];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The float as a double that JSON writes with the float's own shortest text.
double JsonNumber(float value)
{
    const std::string text = CNumber(value);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::optional<float> ParseCNumber(std::string_view text, bool* outOfRange)
{
    if (outOfRange) *outOfRange = false;
    // The notation of StrToFloat, with a dot: digits, a sign, a fraction and an exponent only;
    // no words such as inf or nan, which the regional texts have none of either.
    // A loop of comparisons rather than find_first_not_of, which searches its set for every
    // character: tables of millions of numbers come through here.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    // from_chars takes no "+", which scripts write often enough.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large or too small for a float is refused rather than rounded to inf or 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        if (outOfRange) *outOfRange = error == std::errc::result_out_of_range && end == text.data() + text.size();
        return std::nullopt;
    }
    return value;
}
