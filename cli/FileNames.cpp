/*
 * Converts command-line strings to QString in two ways: as UTF-8 text, or as file names decoded
 * with QFile's locale encoding.
 */
#include "FileNames.h"

#include <QFile>
#include <QFileInfo>

QString TextArgument(const std::string& argument)
{
    return QString::fromStdString(argument);
}

QString FileArgument(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString TitleName(const std::string& argument)
{
    return QFileInfo(FileArgument(argument)).fileName();
}

bool Decodable(const std::string& argument)
{
    // If the name does not come back as the same bytes after decoding and encoding again, it would
    // not reach the file system intact.
    return QFile::encodeName(FileArgument(argument)).toStdString() == argument;
}
