/*
 * Turns the running process into the pictures program when a command needs pictures: the argv kept
 * by KeepArguments goes unchanged to execv, so the same command line runs there. Built as the
 * pictures program, PicturesNeeded does nothing.
 */
#include "PictureHandOver.h"

#include "Errors.h"
#include "Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

char** arguments = nullptr;

#if !TOVRIM_CLI_PICTURES

// The folder of the running program, by the system's record where there is one.
QString OwnFolder()
{
#ifdef __linux__
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QFileInfo(QFile::decodeName(arguments[0])).absolutePath();
}

QString PicturesProgram()
{
    const QDir own(OwnFolder());
    const QString beside = own.filePath(QStringLiteral(TOVRIM_PICTURES_PROGRAM));
    // A program beside this one is used only if it is executable; otherwise the installed path,
    // relative to this folder, is returned whether it exists or not.
    if (QFileInfo(beside).isExecutable()) return beside;
    return QDir::cleanPath(own.filePath(QStringLiteral(TOVRIM_PICTURES_FROM_BINDIR "/" TOVRIM_PICTURES_PROGRAM)));
}

#endif

} // namespace

void KeepArguments(int, char** argv)
{
    arguments = argv;
}

void PicturesNeeded()
{
#if !TOVRIM_CLI_PICTURES
    const QString program = PicturesProgram();
    const QByteArray path = QFile::encodeName(program);
    // Flushed before exec, since anything still buffered would be lost with the old process image.
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(path.constData(), arguments);
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw Exception(Tr("PictureHandOver", "cannot start the program that draws pictures: %1: %2")
                        .arg(program, reason));
#endif
}
