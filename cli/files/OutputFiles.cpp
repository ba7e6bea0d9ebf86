/*
 * Collects a command's output files, has each one written first to a temporary file, and puts them
 * in place only in Commit. Add sorts each target into a regular file to replace by rename, a FIFO
 * or device written directly, or standard output. It refuses two names for one file and an output
 * that is also an input, and AddInput records inputs for the same check. Write runs a writer on
 * the output's temporary file. Commit requires every output to be written, backs up and renames
 * the regular targets, then copies the rest, and on failure restores what it replaced.
 */
#include "OutputFiles.h"

#include "Errors.h"
#include "FileIdentity.h"
#include "FileNames.h"
#include "Temporaries.h"
#include "Terminal.h"
#include "Translation.h"
#include "WholeFile.h"

#include <CLI/CLI.hpp>

#include <QFile>
#include <QTemporaryFile>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private temporary file beside target (in the system's temporary folder when target is
// empty), under a short name of its own: a target's name may be as long as the file system
// allows, or hold bytes that are no character.
std::unique_ptr<QTemporaryFile> Temporary(const fs::path& target, const std::string& shown)
{
    // An empty target means standard output or a FIFO or device, whose content is copied rather
    // than renamed, so its temporary goes in the system's temporary folder.
    if (target.empty()) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            throw Exception(Tr("OutputFiles", "cannot make a temporary file: %1").arg(FileErrorReason(*file)));
        // Closed at once: only the name is kept, and the writer and the later rename work on that
        // path.
        file->close();
        return file;
    }
    // A bare name such as 'out.png' has an empty parent, which stands for the current folder.
    const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    if (!Decodable(folder))
        throw Exception(Tr("OutputFiles", "cannot handle the name of this folder: %1")
                            .arg(QString::fromStdString(DisplayName(folder))));
    std::string prefix;
    // At most 16 characters from a safe ASCII set are kept, e.g. 'my report (2).csv' gives
    // 'myreport2.csv'; spaces and brackets are dropped.
    for (const char c : target.filename().string())
        if (prefix.size() < 16 && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            prefix += c;
    // The temporary sits in the target's folder, so Commit's rename happens within that folder;
    // QTemporaryFile fills '.XXXXXX' with a unique suffix.
    auto file = std::make_unique<QTemporaryFile>(FileArgument(folder) + QLatin1Char('/') +
                                                 QString::fromLatin1(prefix.empty() ? "tovrim" : prefix) +
                                                 QStringLiteral(".XXXXXX"));
    if (!file->open())
        throw Exception(
            Tr("OutputFiles", "cannot write: %1: %2").arg(QString::fromStdString(shown), FileErrorReason(*file)));
    file->close();
    return file;
}

// Copies a written temporary file to an output that is not replaced: standard output, a FIFO,
// a device. failed: the message when the copy cannot be written.
void CopyTo(const QString& from, std::FILE* to, const std::string& failed)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) throw Exception(Tr("OutputFiles", "cannot read: %1").arg(from));
    // The whole file is read into memory and written with one fwrite; fflush makes a full disk or
    // a closed pipe show up here rather than later.
    const QByteArray bytes = source.readAll();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(to) != 0)
        throw Exception(failed);
}

// A target that Commit has replaced, with a copy of the file that was there.
struct TReplaced {
    fs::path target;
    std::unique_ptr<QTemporaryFile> backup;  // none where there was no file
};

// Puts back, latest first, what a failed Commit had replaced. A file that cannot be put back
// keeps its copy, which the returned text names; empty when everything was put back.
std::string Restore(std::vector<TReplaced>& replaced)
{
    std::string kept;
    for (auto step = replaced.rbegin(); step != replaced.rend(); ++step) {
        std::error_code error;
        if (step->backup) {
            // rename overwrites the new file that Commit had put at the target.
            fs::rename(FsPath(step->backup->fileName()), step->target, error);
            // Renamed into place, or kept where it is for the user to put back.
            step->backup->setAutoRemove(false);
            if (error)
                kept += "; " + Tr("OutputFiles", "cannot put back %1 (%2). Its former content is kept in %3")
                                   .arg(QString::fromStdString(DisplayName(step->target.string())),
                                        QString::fromStdString(error.message()), step->backup->fileName())
                                   .toStdString();
        } else {
            // No backup means there was no file before, so the new one is removed; the error from
            // the removal is not reported.
            fs::remove(step->target, error);
        }
    }
    return kept;
}

CLI::ValidationError InputLost(const std::string& output, const std::string& input)
{
    // Raised as a CLI11 validation error about OUTPUT, like the other refusals of an output name.
    return CLI::ValidationError("OUTPUT",
                                Tr("OutputFiles", "'%1' and the input '%2' are the same file: the input would be lost")
                                    .arg(QString::fromStdString(output), QString::fromStdString(input))
                                    .toStdString());
}

} // namespace

struct TOutputFiles::TOutput {
    enum class TKind { Replace, Direct, StandardOutput };
    std::string argument;  // as the command line named it, shown in messages
    TFileIdentity identity;
    TKind kind = TKind::Replace;
    fs::path target;   // links followed
    fs::perms mode = fs::perms::none;
    std::unique_ptr<QTemporaryFile> temporary;
    std::optional<TRegisteredTemporary> registered;
    bool written = false;
};

TOutputFiles::TOutputFiles(TResults results) : FResults(results) {}
TOutputFiles::~TOutputFiles() = default;

TOutputFiles::TIndex TOutputFiles::Add(const std::string& target)
{
    auto output = std::make_unique<TOutput>();
    output->argument = DisplayName(target);
    const std::string& name = output->argument;
    if (target.empty()) throw Exception(Tr("OutputFiles", "the file name is empty"));
    fs::path beside;
    if (target == "-") {
        output->kind = TOutput::TKind::StandardOutput;
        // Standard output is identified by descriptor 1. When that gives no file number, '-'
        // becomes its created path, so two '-' outputs still compare equal.
        output->identity.file = FileNumber(1);
        if (!output->identity.file) output->identity.created = "-";
    } else {
        const fs::path path = ArgumentPath(target);
        std::error_code error;
        // A status that cannot be read does not count as existing, so the target is then treated
        // as a new file.
        const fs::file_status status = fs::status(path, error);  // links followed
        if (fs::is_directory(status))
            throw Exception(Tr("OutputFiles", "cannot write to a folder: %1").arg(QString::fromStdString(name)));
        // An existing FIFO, device or socket cannot be replaced by rename, so it is written
        // directly.
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            output->kind = TOutput::TKind::Direct;
            output->target = path;
        } else {
            // An existing file is resolved to its canonical path, so the rename replaces the file
            // that links point to and not the link; a new name follows its links to the file they
            // would create.
            output->target = fs::exists(status) ? fs::canonical(path) : FollowLinks(path);
            // An existing file keeps its permissions, and a new one gets 0666 less the umask.
            output->mode = fs::exists(status) ? status.permissions() : NewFileMode();
            beside = output->target;
        }
        output->identity.file = FileNumber(path);
        // Where there is no file yet, the absolute, resolved target is compared instead, so
        // 'a/../out.txt' and 'out.txt' in the same folder match.
        if (!output->identity.file) output->identity.created = fs::weakly_canonical(fs::absolute(output->target), error);
    }
    // Whole identities are compared, so two new names match only by their created path and
    // existing files only by device and inode.
    for (const auto& other : FOutputs)
        if (other->identity == output->identity)
            throw CLI::ValidationError("OUTPUT",
                                       Tr("OutputFiles", "'%1' and '%2' are the same file: one would be lost")
                                           .arg(QString::fromStdString(other->argument), QString::fromStdString(name))
                                           .toStdString());
    // Comparing optionals means an output with no file number never matches a recorded input,
    // since every recorded input has one.
    for (const TInput& input : FInputs)
        if (output->identity.file == input.file) throw InputLost(name, input.argument);
    // When results go to standard output, a named file that standard output already goes to would
    // be written twice, e.g. with 'cmd > out.txt' where out.txt is also named as an output.
    if (FResults == TResults::OnStandardOutput && output->kind != TOutput::TKind::StandardOutput &&
        output->identity.file && output->identity.file == StandardOutputNumber())
        throw CLI::ValidationError(
            "OUTPUT", Tr("OutputFiles", "'%1' is the file that standard output goes to, which carries the results here")
                          .arg(QString::fromStdString(name))
                          .toStdString());
    // The temporary is made only after every check has passed, and it is registered so that it is
    // removed like the other temporaries.
    output->temporary = Temporary(beside, name);
    output->registered.emplace(output->temporary->fileName());
    FOutputs.push_back(std::move(output));
    // The index is a position in FOutputs, which only grows, so the index stays valid for Write.
    return FOutputs.size() - 1;
}

void TOutputFiles::AddInput(const std::string& input)
{
    // A device or a FIFO read and written is the user's design; a regular file would be lost.
    std::error_code error;
    // Standard input, empty names and anything that is not a regular file, missing files included,
    // are not recorded.
    if (input == "-" || input.empty() || !fs::is_regular_file(ArgumentPath(input), error)) return;
    const std::optional<TFileNumber> file = FileNumber(ArgumentPath(input));
    if (!file) return;
    TInput added{DisplayName(input), *file};
    for (const auto& output : FOutputs)
        if (output->identity.file == file) throw InputLost(output->argument, added.argument);
    FInputs.push_back(std::move(added));
}

void TOutputFiles::Write(TIndex index, const TWriter& writer)
{
    // at throws std::out_of_range for an index that Add never returned.
    TOutput& output = *FOutputs.at(index);
    const QString path = output.temporary->fileName();
    try {
        writer(path);
    } catch (const Exception& error) {
        // The temporary file is gone with the failure: the message names the target instead.
        std::string message = error.what();
        const std::string temporary = path.toStdString(), target = output.argument;
        // Each occurrence of the temporary path in the message is replaced by the name from the
        // command line, and the search resumes after the inserted name.
        for (auto at = message.find(temporary); at != std::string::npos; at = message.find(temporary, at + target.size()))
            message.replace(at, temporary.size(), target);
        throw Exception(message);
    }
    // Only replaced files get the mode, because their temporary becomes the target by rename; for
    // standard output and devices the content is only copied.
    if (output.kind == TOutput::TKind::Replace) {
        std::error_code error;
        fs::permissions(FsPath(path), output.mode, error);
        if (error)
            throw Exception(Tr("OutputFiles", "cannot write: %1: %2")
                                .arg(QString::fromStdString(output.argument), QString::fromStdString(error.message())));
    }
    // Commit refuses to run until every output has been marked written here.
    output.written = true;
}

void TOutputFiles::Commit()
{
    for (const auto& output : FOutputs)
        if (!output->written)
            throw Exception(
                Tr("OutputFiles", "the output was not written: %1").arg(QString::fromStdString(output->argument)));

    // Held for the whole of Commit, through the renames, the copies and any restore.
    const TSignalsHeld held;
    // Every target is checked again before the first rename: it may have changed meanwhile.
    for (const auto& output : FOutputs) {
        std::error_code error;
        // Only a target that has become a folder is refused at this point.
        if (output->kind == TOutput::TKind::Replace && fs::is_directory(fs::status(output->target, error)))
            throw Exception(
                Tr("OutputFiles", "cannot write to a folder: %1").arg(QString::fromStdString(output->argument)));
    }

    std::vector<TReplaced> replaced;
    try {
        for (const auto& output : FOutputs) {
            if (output->kind != TOutput::TKind::Replace) continue;
            try {
                TReplaced step{output->target, nullptr};
                // An existing target is first copied to a backup in its own folder, so that
                // Restore can put it back if a later step fails.
                if (fs::exists(output->target)) {
                    step.backup = Temporary(output->target, output->argument);
                    fs::copy_file(output->target, FsPath(step.backup->fileName()),
                                  fs::copy_options::overwrite_existing);
                }
                fs::rename(FsPath(output->temporary->fileName()), output->target);
                // After the rename the temporary's old name no longer holds the file, so
                // auto-removal is turned off and QTemporaryFile does not try to remove that name.
                output->temporary->setAutoRemove(false);
                // Recorded only after the rename has succeeded, so Restore undoes only what
                // actually happened.
                replaced.push_back(std::move(step));
            } catch (const fs::filesystem_error& error) {
                throw Exception(
                    Tr("OutputFiles", "cannot write: %1: %2")
                        .arg(QString::fromStdString(output->argument), QString::fromStdString(error.code().message())));
            }
        }
        // The copies to standard output and devices come after every rename, and a failure among
        // them still restores the renamed files.
        for (const auto& output : FOutputs) {
            if (output->kind == TOutput::TKind::StandardOutput) {
                CopyTo(output->temporary->fileName(), stdout, StandardOutputFailed());
            } else if (output->kind == TOutput::TKind::Direct) {
                // Opened as it is, without creating or truncating: it is a FIFO or a device.
                const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
                    std::fopen(output->target.string().c_str(), "ab"), &std::fclose);
                const std::string failed =
                    Tr("OutputFiles", "cannot write: %1").arg(QString::fromStdString(output->argument)).toStdString();
                if (!file) throw Exception(failed);
                CopyTo(output->temporary->fileName(), file.get(), failed);
            }
        }
    } catch (const std::exception& failure) {
        // Any std::exception triggers a restore, latest first. If everything went back, the
        // original exception is rethrown unchanged; otherwise its message gains the names of the
        // kept backups.
        const std::string kept = Restore(replaced);
        if (kept.empty()) throw;
        throw Exception(failure.what() + kept);
    }
}

void WriteText(const QString& path, const std::string& text)
{
    // The string's bytes are written as they are, with no change of encoding.
    WriteWholeFile(path, QByteArray::fromStdString(text));
}
