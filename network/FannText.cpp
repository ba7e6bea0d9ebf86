#include "FannText.h"

#include "Errors.h"
#include "Translation.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#define fileno _fileno
#endif

namespace {

// Large enough that reading costs little next to the parsing, small enough to stay in cache.
constexpr std::size_t Chunk = 1 << 16;
// No number the library writes comes near this; a stream without white space is not read
// without end for one.
constexpr std::size_t MaxToken = 1 << 20;

bool IsSpace(char c)
{
    // The white space of the C locale, which the library's scanf formats skip.
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::uint64_t LineEnds(const char* first, const char* last)
{
    std::uint64_t lines = 0;
    while ((first = static_cast<const char*>(std::memchr(first, '\n', static_cast<std::size_t>(last - first))))) {
        ++lines;
        ++first;
    }
    return lines;
}

} // namespace

TFannText::TFannText(const QString& FileName, std::string What, TSink sink)
    : FName(FileName.toStdString()), FWhat(std::move(What)), FSink(std::move(sink))
{
    // One open and one pass: the checked bytes are the only ones ever used, so a file that
    // changes meanwhile cannot slip anything past the checks.
    FFile.reset(FileName.isEmpty() ? nullptr : std::fopen(QFile::encodeName(FileName).constData(), "rb"));
    // The system's reason, in its words.
    if (!FFile) FailFile(Tr("FannText", "開けません: %1").arg(QString::fromLocal8Bit(std::strerror(errno))).toStdString());
    // The handle's own size: a regular file's bounds every count in it.
    struct stat status {};
    if (fstat(fileno(FFile.get()), &status) == 0 && S_ISREG(status.st_mode)) {
        FSizeKnown = true;
        FSize = static_cast<std::uint64_t>(status.st_size);
    }
    if (!ReadMore()) FailFile(TrS("FannText", "空のファイルです"));
}

TFannText::~TFannText() = default;

std::uint64_t TFannText::Remaining() const
{
    if (!FSizeKnown) return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t passed = FDropped + FPos;
    return passed < FSize ? FSize - passed : 0;
}

bool TFannText::ReadMore()
{
    if (FEof) return false;
    if (FPos > 0) {
        const char* base = FBuf.data();
        if (FSink) FSink(std::string_view(base, FPos));
        // The value read last may lie in what is dropped: its line is kept.
        if (FValue >= FDropped && FValue < FDropped + FPos) {
            FValueLine = FLinesDropped + LineEnds(base, base + (FValue - FDropped));
        }
        FLinesDropped += LineEnds(base, base + FPos);
        FLastDropped = base[FPos - 1];
        FDropped += FPos;
        std::memmove(FBuf.data(), base + FPos, FEnd - FPos);
        FEnd -= FPos;
        FSafe = FSafe > FPos ? FSafe - FPos : 0;
        FPos = 0;
    }
    if (FBuf.size() < FEnd + Chunk) FBuf.resize(FEnd + Chunk);
    const std::size_t got = std::fread(FBuf.data() + FEnd, 1, Chunk, FFile.get());
    if (got == 0) {
        if (std::ferror(FFile.get()))
            FailFile(Tr("FannText", "読み込めません: %1").arg(QString::fromLocal8Bit(std::strerror(errno))).toStdString());
        FEof = true;
        FSafe = std::numeric_limits<std::size_t>::max();
        return false;
    }
    const char* fresh = FBuf.data() + FEnd;
    if (const void* nul = std::memchr(fresh, '\0', got))
        FailAt(FDropped + FEnd + static_cast<std::size_t>(static_cast<const char*>(nul) - fresh), "",
               TrS("FannText", "テキストではありません"));
    for (std::size_t i = got; i > 0; --i)
        if (IsSpace(fresh[i - 1])) {
            FSafe = FEnd + i - 1;
            break;
        }
    FEnd += got;
    return true;
}

bool TFannText::Ensure(std::size_t n)
{
    while (FEnd - FPos < n)
        if (!ReadMore()) return false;
    return true;
}

void TFannText::EnsureToken()
{
    while (FPos >= FSafe && FEnd - FPos < MaxToken)
        if (!ReadMore()) return;
}

bool TFannText::StartsWith(std::string_view literal)
{
    Ensure(literal.size());
    if (std::string_view(FBuf.data() + FPos, FEnd - FPos).starts_with(literal)) {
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
        if (AtEnd()) Fail(field, TrS("FannText", "ファイルが途中で終わっています"));
        if (FBuf[FPos] != c) Fail(field, TrS("FannText", "見つかりません"));
        ++FPos;
    }
}

void TFannText::SkipSpace()
{
    for (;;) {
        while (FPos < FEnd && IsSpace(FBuf[FPos])) ++FPos;
        if (FPos < FEnd || !ReadMore()) return;
    }
}

std::uint32_t TFannText::Unsigned(std::string_view field)
{
    SkipSpace();
    if (AtEnd()) Fail(field, TrS("FannText", "ファイルが途中で終わっています"));
    EnsureToken();
    FValue = FDropped + FPos;
    const char* first = FBuf.data() + FPos;
    const char* last = FBuf.data() + FEnd;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) Fail(field, TrS("FannText", "数が大きすぎます"));
    if (ec != std::errc{}) Fail(field, TrS("FannText", "数ではありません"));
    FPos += static_cast<std::size_t>(end - first);
    return value;
}

float TFannText::Float(std::string_view field)
{
    const float value = ReadFloat(field, QT_TRANSLATE_NOOP("FannText", "有限の数ではありません"));
    if (!std::isfinite(value)) FailValue(field, TrS("FannText", "有限の数ではありません"));
    return value;
}

float TFannText::AnyFloat(std::string_view field)
{
    // A value too large for a float is none that the library writes: it writes "inf".
    return ReadFloat(field, QT_TRANSLATE_NOOP("FannText", "範囲外の値です"));
}

float TFannText::ReadFloat(std::string_view field, const char* tooLarge)
{
    SkipSpace();
    if (AtEnd()) Fail(field, TrS("FannText", "ファイルが途中で終わっています"));
    EnsureToken();
    FValue = FDropped + FPos;
    const char* first = FBuf.data() + FPos;
    const char* last = FBuf.data() + FEnd;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range is also a value too close to zero; the library reads that as 0.
        double wide = 0.0;
        const auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
        if (wideEc != std::errc{} || !(std::fabs(wide) < 1.0)) Fail(field, TrS("FannText", tooLarge));
        value = 0.0f;
        end = wideEnd;
    } else if (ec != std::errc{}) {
        Fail(field, TrS("FannText", "数ではありません"));
    }
    FPos += static_cast<std::size_t>(end - first);
    return value;
}

void TFannText::ExpectEnd()
{
    SkipSpace();
    if (!AtEnd()) Fail("", TrS("FannText", "最後のレコードの後に余分なデータがあります"));
    if (FSink && FEnd > 0) FSink(std::string_view(FBuf.data(), FEnd));
}

void TFannText::Fail(std::string_view field, std::string_view what) const
{
    FailAt(FDropped + FPos, field, what);
}

void TFannText::FailValue(std::string_view field, std::string_view what) const
{
    FailAt(FValue, field, what);
}

void TFannText::FailAt(std::uint64_t pos, std::string_view field, std::string_view what) const
{
    std::uint64_t line = 1;
    if (pos < FDropped) {
        // Only the value read last can lie before the window.
        line += FValueLine;
    } else {
        const std::size_t at = static_cast<std::size_t>(pos - FDropped);
        line += FLinesDropped + LineEnds(FBuf.data(), FBuf.data() + at);
        // A file that ends early is refused on its last line, not on the empty one after it.
        const char before = at > 0 ? FBuf[at - 1] : FLastDropped;
        if (FEof && at == FEnd && pos > 0 && before == '\n') --line;
    }
    std::string message = FWhat + ": " + FName + ": " +
                          Tr("FannText", "%1行目").arg(QString::number(line)).toStdString() + ": ";
    if (!field.empty()) message.append(field).append(": ");
    throw Exception(message.append(what));
}

void TFannText::FailFile(std::string_view what) const
{
    throw Exception(FWhat + ": " + FName + ": " + std::string(what));
}
