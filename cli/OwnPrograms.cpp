#include "OwnPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* programArgument = "";

// The folder of the running program, by the system's record where there is one.
QString OwnFolder()
{
#ifdef __linux__
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QFileInfo(QFile::decodeName(programArgument)).absolutePath();
}

} // namespace

void SetProgramArgument(const char* argv0)
{
    programArgument = argv0 ? argv0 : "";
}

QString OwnProgram(const QString& name)
{
    const QDir own(OwnFolder());
    const QString beside = own.filePath(name);
    // One that is there is the one meant, even where it cannot be started: its reason is told.
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(own.filePath(QStringLiteral(TOVRIM_PROGRAMS_FROM_BINDIR "/") + name));
}

QString PicturesProgram()
{
    return OwnProgram(QStringLiteral(TOVRIM_PICTURES_PROGRAM));
}

QString FixedPointProgram()
{
    return OwnProgram(QStringLiteral(TOVRIM_FIXED_PROGRAM));
}
