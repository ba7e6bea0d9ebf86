/*
 * Converts command-line file names between raw bytes and QString with Qt's file name encoding.
 */
#include "FileNames.h"

#include <QFile>
#include <QFileInfo>


QString FileArgument(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

QString TitleName(const std::string& argument)
{
    return QFileInfo(FileArgument(argument)).fileName();
}

bool Decodable(const std::string& argument)
{
    // A round trip that changes any byte means the name is not decodable.
    return QFile::encodeName(FileArgument(argument)).toStdString() == argument;
}
