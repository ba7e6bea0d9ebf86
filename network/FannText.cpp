#include "FannText.h"

#include "Errors.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool IsSpace(char c)
{
    // The white space of the C locale, which the library's scanf formats skip.
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

TFannText::TFannText(const QString& FileName, std::string What)
    : FName(FileName.toStdString()), FWhat(std::move(What))
{
    // One open and one pass: the checked bytes are the only ones ever used, so a file that
    // changes meanwhile cannot slip anything past the checks.
    const std::unique_ptr<std::FILE, FileCloser> file(
        FileName.isEmpty() ? nullptr : std::fopen(QFile::encodeName(FileName).constData(), "rb"));
    if (!file) FailFile("開けません");
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got == 0) break;
        // Past the bound the rest is never read: /dev/zero ends here too.
        if (got > MaxFileSize - FBytes.size()) FailFile("ファイルが大きすぎます（上限 64 MiB）");
        FBytes.append(chunk, got);
    }
    if (std::ferror(file.get())) FailFile("読み込めません");
    if (FBytes.empty()) FailFile("空のファイルです");
    if (const auto nul = FBytes.find('\0'); nul != std::string::npos) {
        FPos = nul;
        Fail("", "テキストではありません");
    }
}

bool TFannText::StartsWith(std::string_view literal)
{
    if (std::string_view(FBytes).substr(FPos).starts_with(literal)) {
        FPos += literal.size();
        return true;
    }
    return false;
}

void TFannText::Expect(std::string_view literal, std::string_view field)
{
    for (const char c : literal) {
        if (c == ' ') {
            SkipSpace();
            continue;
        }
        if (AtEnd()) Fail(field, "ファイルが途中で終わっています");
        if (FBytes[FPos] != c) Fail(field, "見つかりません");
        ++FPos;
    }
}

void TFannText::SkipSpace()
{
    while (!AtEnd() && IsSpace(FBytes[FPos])) ++FPos;
}

std::uint32_t TFannText::Unsigned(std::string_view field)
{
    SkipSpace();
    if (AtEnd()) Fail(field, "ファイルが途中で終わっています");
    FValue = FPos;
    const char* first = FBytes.data() + FPos;
    const char* last = FBytes.data() + FBytes.size();
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) Fail(field, "数が大きすぎます");
    if (ec != std::errc{}) Fail(field, "数ではありません");
    FPos += static_cast<std::size_t>(end - first);
    return value;
}

float TFannText::Float(std::string_view field)
{
    const float value = ReadFloat(field, "有限の数ではありません");
    if (!std::isfinite(value)) FailValue(field, "有限の数ではありません");
    return value;
}

float TFannText::AnyFloat(std::string_view field)
{
    // A value too large for a float is none that the library writes: it writes "inf".
    return ReadFloat(field, "範囲外の値です");
}

float TFannText::ReadFloat(std::string_view field, std::string_view tooLarge)
{
    SkipSpace();
    if (AtEnd()) Fail(field, "ファイルが途中で終わっています");
    FValue = FPos;
    const char* first = FBytes.data() + FPos;
    const char* last = FBytes.data() + FBytes.size();
    float value = 0.0f;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range is also a value too close to zero; the library reads that as 0.
        double wide = 0.0;
        const auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
        if (wideEc != std::errc{} || !(std::fabs(wide) < 1.0)) Fail(field, tooLarge);
        value = 0.0f;
        end = wideEnd;
    } else if (ec != std::errc{}) {
        Fail(field, "数ではありません");
    }
    FPos += static_cast<std::size_t>(end - first);
    return value;
}

void TFannText::ExpectEnd()
{
    SkipSpace();
    if (!AtEnd()) Fail("", "最後のレコードの後に余分なデータがあります");
}

void TFannText::Fail(std::string_view field, std::string_view what) const
{
    FailAt(FPos, field, what);
}

void TFannText::FailValue(std::string_view field, std::string_view what) const
{
    FailAt(FValue, field, what);
}

void TFannText::FailAt(std::size_t pos, std::string_view field, std::string_view what) const
{
    // A file that ends early is refused on its last line, not on the empty one after it.
    if (pos == FBytes.size() && pos > 0 && FBytes[pos - 1] == '\n') --pos;
    const auto line = 1 + std::count(FBytes.begin(), FBytes.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
    std::string message = FWhat + ": " + FName + ": " + std::to_string(line) + "行目: ";
    if (!field.empty()) message.append(field).append(": ");
    throw Exception(message.append(what));
}

void TFannText::FailFile(std::string_view what) const
{
    throw Exception(FWhat + ": " + FName + ": " + std::string(what));
}
