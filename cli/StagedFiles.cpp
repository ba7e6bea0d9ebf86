/*
 * Output files are staged for an all-or-nothing write. Stage creates an empty temporary file in
 * the target's own directory, lets the caller write it by name and keeps it in FStaged. Commit
 * then renames each staged file over its target. A TStagedFiles destroyed before Commit removes
 * its temporaries, because QTemporaryFile deletes its file by default.
 */
#include "StagedFiles.h"

#include "Errors.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

void TStagedFiles::Stage(const QString& target, const std::function<void(const QString&)>& write)
{
    const QFileInfo info(target);
    // Qt replaces XXXXXX with a unique suffix (out.data becomes something like out.data.k3Fz9q),
    // and sharing the target's directory keeps the later rename on one filesystem.
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!file->open()) throw Exception("書き込めません: " + target.toStdString() + ": " + file->errorString().toStdString());
    file->close();
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    write(file->fileName());
    FStaged.push_back({target, std::move(file)});
}

void TStagedFiles::Commit()
{
    for (TStaged& staged : FStaged) {
        // The rename replaces the target in one step; the temporary file is then gone.
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(staged.file->fileName().toStdU16String()),
                                std::filesystem::path(staged.target.toStdU16String()), error);
        if (error) throw Exception("書き込めません: " + staged.target.toStdString() + ": " + error.message());
        staged.file->setAutoRemove(false);
    }
    FStaged.clear();
}
