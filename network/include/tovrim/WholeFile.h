#pragma once
// Writing a file whole: every write, the flush and the close are checked, so that a full disk or
// a failing device is an error, never a short file reported as written.

#include <QByteArray>
#include <QString>

class QFileDevice;

// Writes bytes to path, replacing what it held; raises Exception naming path, with the
// system's reason, when any step fails.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// Why an operation on file failed, as the C library words it in the locale's language. Qt words
// four common reasons itself (no such file, permission denied, too many open files, no space),
// in English whatever the locale: those are given in the C library's words too.
QString FileErrorReason(const QFileDevice& file);
