#include "WholeFile.h"

#include "Errors.h"

#include <QFile>

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    const auto fail = [&] {
        throw Exception("書き込めません: " + path.toStdString() + ": " + file.errorString().toStdString());
    };
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
    if (file.write(bytes) != bytes.size() || !file.flush()) fail();
    file.close();
    if (file.error() != QFileDevice::NoError) fail();
}
