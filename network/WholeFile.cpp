/*
 * Writes bytes to a file in full, raising Exception with the path and reason on any failure;
 * FileErrorReason swaps four of Qt's English error texts for the C library's message for the
 * matching errno.
 */
#include "WholeFile.h"

#include "Errors.h"
#include "Translation.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    const auto fail = [&] {
        throw Exception(Tr("WholeFile", "書き込めません: %1: %2").arg(path, FileErrorReason(file)));
    };
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
    // A short write counts as a failure, as does a failed flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) fail();
    file.close();
    // Checked after close, so that a failure that closing reports is not lost.
    if (file.error() != QFileDevice::NoError) fail();
}

QString FileErrorReason(const QFileDevice& file)
{
    const QString reason = file.errorString();
    for (const auto& [words, number] : {std::pair{"No such file or directory", ENOENT}, std::pair{"Permission denied", EACCES},
                                        std::pair{"Too many open files", EMFILE}, std::pair{"No space left on device", ENOSPC}})
        if (reason == QLatin1String(words)) return QString::fromLocal8Bit(std::strerror(number));
    return reason;
}
