#pragma once
// Writing a file whole: every write, the flush and the close are checked, so that a full disk or
// a failing device is an error, never a short file reported as written.

#include <QByteArray>
#include <QString>

// Writes bytes to path, replacing what it held; raises Exception naming path, with the
// system's reason, when any step fails.
void WriteWholeFile(const QString& path, const QByteArray& bytes);
