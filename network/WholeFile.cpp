#include "WholeFile.h"

#include "Errors.h"
#include "Translation.h"

#include <QFile>

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    const auto fail = [&] {
        throw Exception(Tr("WholeFile", "書き込めません: %1: %2").arg(path, file.errorString()));
    };
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
    if (file.write(bytes) != bytes.size() || !file.flush()) fail();
    file.close();
    if (file.error() != QFileDevice::NoError) fail();
}
