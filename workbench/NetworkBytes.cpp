/*
 * Saves the network into a fresh temporary folder and reads the file back whole; the folder and
 * its file are removed when folder leaves scope.
 */
#include "NetworkBytes.h"

#include "Errors.h"
#include "Translation.h"

#include <QFile>
#include <QTemporaryDir>

QByteArray SavedNetworkBytes(const TBroxFann& net)
{
    // The library saves only to a path.
    const QTemporaryDir folder;
    if (!folder.isValid()) throw Exception(Tr("NetworkBytes", "cannot make a temporary folder"));
    const QString path = folder.filePath("run.net");
    net.SaveToFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("NetworkBytes", "cannot read %1").arg(path));
    return file.readAll();
}
