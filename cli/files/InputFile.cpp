/*
 * Turns a command's input argument into one path that Use hands to a reader. A named file is used
 * by its name, or through its descriptor when QString cannot hold the name. On Linux, standard
 * input that is read once is reached through /proc/self/fd/0; otherwise it is copied into a
 * registered temporary file. FShown keeps the name that messages should show when the path differs
 * from it, and Named swaps that name back into error texts.
 */
#include "InputFile.h"

#include "Errors.h"
#include "FileNames.h"
#include "Temporaries.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

struct TInputFile::TSpool {
    QTemporaryFile file;
    std::optional<TRegisteredTemporary> registered;
};

TInputFile::TInputFile(const std::string& argument, TReads reads)
{
    if (argument.empty()) throw Exception(Tr("InputFile", "the file name is empty"));
    if (argument != "-") {
        FPath = FileArgument(argument);
#ifdef __linux__
        // The file is opened at once and then reached as /proc/self/fd/N, a path Qt can hold; e.g.
        // descriptor 5 gives /proc/self/fd/5.
        if (!Decodable(argument)) {
            FShown = DisplayName(argument);
            FDescriptor = ::open(argument.c_str(), O_RDONLY | O_CLOEXEC);
            if (FDescriptor < 0) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                throw Exception(Tr("InputFile", "cannot open: %1: %2").arg(QString::fromStdString(FShown), reason));
            }
            FPath = QStringLiteral("/proc/self/fd/%1").arg(FDescriptor);
        }
#endif
        return;
    }
#ifdef __linux__
    // Read through the system's own name of the descriptor, shown as the command line named it.
    if (reads == TReads::Once) {
        FPath = QStringLiteral("/proc/self/fd/0");
        FShown = argument;
        return;
    }
#else
    (void)reads;
#endif
    // Otherwise standard input is copied whole into a temporary file, so that the path can be
    // opened and read more than once.
    FSpool = std::make_unique<TSpool>();
    // The program's own file, named as such, removed like the outputs' temporary files.
    FSpool->file.setFileTemplate(QDir::tempPath() + QStringLiteral("/tovrim-cli-stdin.XXXXXX"));
    if (!FSpool->file.open())
        throw Exception(Tr("InputFile", "cannot make a temporary file: %1").arg(FileErrorReason(FSpool->file)));
    // Registered right after opening, before any read or write can throw.
    FSpool->registered.emplace(FSpool->file.fileName());
    std::vector<char> buffer(1 << 16);
    std::size_t read;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0)
        if (FSpool->file.write(buffer.data(), static_cast<qint64>(read)) != static_cast<qint64>(read))
            throw Exception(Tr("InputFile", "cannot write to a temporary file: %1").arg(FileErrorReason(FSpool->file)));
    // fread returning 0 ends the loop at end of input and on error alike, so ferror tells the two
    // apart.
    if (std::ferror(stdin)) throw Exception(Tr("InputFile", "cannot read standard input"));
    FSpool->file.close();
    FPath = FSpool->file.fileName();
}

TInputFile::~TInputFile()
{
#ifndef _WIN32
    if (FDescriptor >= 0) ::close(FDescriptor);
#endif
}

QByteArray TInputFile::Bytes() const
{
    return Use([](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("InputFile", "cannot read %1").arg(path));
        return file.readAll();
    });
}

std::string TInputFile::Named(std::string message) const
{
    if (FShown.empty()) return message;
    const std::string path = FPath.toStdString();
    // The search resumes after the inserted name, so a shown name that contains the path is not
    // replaced again.
    for (auto at = message.find(path); at != std::string::npos; at = message.find(path, at + FShown.size()))
        message.replace(at, path.size(), FShown);
    return message;
}
