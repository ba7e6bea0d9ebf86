// TBroxFann's files: a network saved and loaded through private copies that the library reads
// and writes under short names, the user's file checked before the library sees it.

#include "BroxFann.h"

#include "BroxFannLibrary.h"
#include "CNumericLocale.h"
#include "NetworkFile.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>

namespace {

// A private file for the library in the temporary folder; failing to make one is that folder's
// fault, not the user's file's.
void OpenPrivate(QTemporaryFile& file)
{
    if (!file.open())
        throw Exception(Tr("BroxFannFiles", "一時フォルダーに書き込めません: %1: %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), FileErrorReason(file)));
}

// The library's error text holds the file name in a buffer of 128 bytes, so it only ever gets
// a short name: that of the open file descriptor where the system has one.
QByteArray LibraryName(const QTemporaryFile& file)
{
#ifdef __linux__
    const QByteArray fd = "/proc/self/fd/" + QByteArray::number(file.handle());
    if (QFile::exists(QString::fromLatin1(fd))) return fd;
#endif
    return QFile::encodeName(file.fileName());
}

// The library writes the connection rate with six decimals, so a rate just below 1 reads back
// as 1, which it takes for a fully connected network: the connections are then read by their
// position and the answers change. Where the six decimals do not read back as the rate, the rate
// is written with as many digits as that takes; the library's reader takes any float notation.
QByteArray WithExactConnectionRate(QByteArray bytes, float rate)
{
    const QByteArray key = "\nconnection_rate=";
    const qsizetype start = bytes.indexOf(key);
    if (start < 0) return bytes;
    const qsizetype value = start + key.size();
    const qsizetype end = bytes.indexOf('\n', value);
    if (end < 0) return bytes;
    float written = 0.0f;
    const auto [last, ec] = std::from_chars(bytes.constData() + value, bytes.constData() + end, written);
    if (ec == std::errc{} && last == bytes.constData() + end && written == rate) return bytes;
    char text[32];
    const auto [textEnd, textEc] = std::to_chars(text, text + sizeof text, rate);
    if (textEc != std::errc{}) return bytes;
    return bytes.replace(value, end - value, QByteArray(text, static_cast<qsizetype>(textEnd - text)));
}

// Whether the checked copy of a network file holds a scaling: its scale_included line, which
// comes before the neurons, reads as 1, as the library reads it.
bool IncludesScaling(QFile& copy)
{
    if (!copy.seek(0)) return false;
    while (!copy.atEnd()) {
        const QByteArray line = copy.readLine(1 << 20);
        if (line.startsWith("scale_included=")) return line.mid(15).trimmed().toUInt() == 1;
        if (line.startsWith("neurons")) break;
    }
    return false;
}

} // namespace

void TBroxFann::SaveToFile(const QString& FileName) const
{
    // The library writes a private file under a short name; its bytes are then copied over.
    QTemporaryFile written;
    OpenPrivate(written);
    {
        const CNumericLocale c;
        if (fann_save(FFann.get(), LibraryName(written).constData()) != 0)
            throw Exception(Tr("BroxFannFiles", "一時フォルダーに書き込めません: %1")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    }
    const QByteArray bytes = WithExactConnectionRate(written.readAll(), fann_get_connection_rate(FFann.get()));
    if (bytes.isEmpty())
        throw Exception(Tr("BroxFannFiles", "一時ファイルを読み込めません: %1: %2")
                            .arg(written.fileName(), FileErrorReason(written)));
    WriteWholeFile(FileName, bytes);
}

TFixedFile TBroxFann::SaveToFixed() const
{
    // As SaveToFile: the library writes a private file under a short name, which is read back.
    // The library reports a failed write only through its error record (any decimal point is a
    // possible answer): the record is cleared first.
    QTemporaryFile written;
    OpenPrivate(written);
    TFixedFile fixed;
    {
        const CNumericLocale c;
        fann_reset_errno(reinterpret_cast<struct fann_error*>(FFann.get()));
        fixed.decimalPoint = fann_save_to_fixed(FFann.get(), LibraryName(written).constData());
        if (fann_get_errno(reinterpret_cast<struct fann_error*>(FFann.get())) != FANN_E_NO_ERROR)
            throw Exception(Tr("BroxFannFiles", "一時フォルダーに書き込めません: %1")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    }
    // The fixed-point reader takes the rate as the float one does.
    fixed.bytes = WithExactConnectionRate(written.readAll(), fann_get_connection_rate(FFann.get()));
    if (fixed.bytes.isEmpty())
        throw Exception(Tr("BroxFannFiles", "一時ファイルを読み込めません: %1: %2")
                            .arg(written.fileName(), FileErrorReason(written)));
    return fixed;
}

void TBroxFann::LoadFromFile(const QString& FileName)
{
    // Checked as it is read; the library then loads exactly the checked bytes from a private
    // copy, written on the way, and only a loaded network replaces the one there was.
    QTemporaryFile copy;
    OpenPrivate(copy);
    const auto failedCopy = [&] {
        throw Exception(Tr("BroxFannFiles", "一時フォルダーに書き込めません: %1: %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), FileErrorReason(copy)));
    };
    CheckNetworkFile(FileName, [&](std::string_view bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        if (copy.write(bytes.data(), size) != size) failedCopy();
    });
    if (!copy.flush()) failedCopy();
    FannPtr ann;
    {
        const CNumericLocale c;
        // The reader reports without a network; its log, shared by the whole process, is silenced
        // once and never swapped, so nothing here can land in another job's log.
        SilenceLibraryDefaultLog();
        ann.reset(fann_create_from_file(LibraryName(copy).constData()));
    }
    if (!ann) throw Exception(Tr("BroxFannFiles", "ネットワークファイルを読み込めません: %1").arg(FileName));
    SilenceLibrary(ann.get());
    const std::uint32_t inputs = fann_get_num_input(ann.get());
    FNumOutput = fann_get_num_output(ann.get());
    FInputsNeeded = std::max(inputs, 1u);
    FOutputsNeeded = std::max(FNumOutput, 1u);
    FFann = std::move(ann);
    FScaled = false;
    if (IncludesScaling(copy)) StartScaling();
}

