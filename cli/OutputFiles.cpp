#include "OutputFiles.h"

#include "Errors.h"
#include "FileNames.h"
#include "Terminal.h"
#include "Translation.h"
#include "WholeFile.h"

#include <CLI/CLI.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The temporary files that exist now, for the signal handler: a list that only grows, of slots
// that hold a name or nothing. A handler may walk it: every link and name is atomic, and a
// slot is never freed, only emptied for the next temporary file.
struct TSlot {
    std::atomic<const char*> name{nullptr};
    TSlot* next = nullptr;
};
std::atomic<TSlot*> temporaries{nullptr};

// Registers a temporary file's name for removal on a signal while it lives.
class TRegistered {
public:
    explicit TRegistered(const QString& path) : FName(QFile::encodeName(path).toStdString())
    {
        for (TSlot* slot = temporaries.load(); slot; slot = slot->next) {
            const char* expected = nullptr;
            if (slot->name.compare_exchange_strong(expected, FName.c_str())) {
                FSlot = slot;
                return;
            }
        }
        FSlot = new TSlot;  // never freed: the handler may be reading it
        FSlot->name.store(FName.c_str());
        FSlot->next = temporaries.load();
        while (!temporaries.compare_exchange_weak(FSlot->next, FSlot)) {
        }
    }
    ~TRegistered() { FSlot->name.store(nullptr); }
    TRegistered(const TRegistered&) = delete;
    TRegistered& operator=(const TRegistered&) = delete;

private:
    std::string FName;
    TSlot* FSlot = nullptr;
};

#ifndef _WIN32
// Every signal whose default action ends the process and that a handler can catch.
constexpr int TerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,
                                      SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ};
#else
constexpr int TerminatingSignals[] = {SIGINT, SIGTERM};
#endif

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (TSlot* slot = temporaries.load(); slot; slot = slot->next)
        if (const char* name = slot->name.load()) ::unlink(name);
    EndProgressOnSignal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

fs::path FsPath(const QString& path)
{
    return fs::path(path.toStdU16String());
}

fs::perms NewFileMode()
{
#ifdef _WIN32
    return fs::perms::owner_read | fs::perms::owner_write;
#else
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return static_cast<fs::perms>(0666 & ~mask);
#endif
}

// The file a symbolic link would create: links are followed until a name that does not exist.
fs::path FollowLinks(fs::path path)
{
    for (int depth = 0; depth < 40 && fs::is_symlink(fs::symlink_status(path)); ++depth) {
        const fs::path target = fs::read_symlink(path);
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The path of a file named on the command line, byte for byte.
fs::path ArgumentPath(const std::string& argument)
{
#ifdef _WIN32
    return FsPath(FileArgument(argument));
#else
    return fs::path(argument);
#endif
}

// A private temporary file beside target (in the system's temporary folder when target is
// empty), under a short name of its own: a target's name may be as long as the file system
// allows, or hold bytes that are no character.
std::unique_ptr<QTemporaryFile> Temporary(const fs::path& target, const std::string& shown)
{
    if (target.empty()) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            throw Exception(Tr("OutputFiles", "cannot make a temporary file: %1").arg(file->errorString()));
        file->close();
        return file;
    }
    const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    if (!Decodable(folder))
        throw Exception(
            Tr("OutputFiles", "cannot handle the name of this folder: %1").arg(QString::fromStdString(DisplayName(folder))));
    std::string prefix;
    for (const char c : target.filename().string())
        if (prefix.size() < 16 && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            prefix += c;
    auto file = std::make_unique<QTemporaryFile>(FileArgument(folder) + QLatin1Char('/') +
                                                 QString::fromLatin1(prefix.empty() ? "tovrim" : prefix) +
                                                 QStringLiteral(".XXXXXX"));
    if (!file->open())
        throw Exception(Tr("OutputFiles", "cannot write: %1: %2").arg(QString::fromStdString(shown), file->errorString()));
    file->close();
    return file;
}

// Copies a written temporary file to an output that is not replaced: standard output, a FIFO,
// a device. failed: the message when the copy cannot be written.
void CopyTo(const QString& from, std::FILE* to, const std::string& failed)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) throw Exception(Tr("OutputFiles", "cannot read: %1").arg(from));
    const QByteArray bytes = source.readAll();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(to) != 0)
        throw Exception(failed);
}

#ifndef _WIN32
// Holds the terminating signals back while files are being replaced, so that no signal leaves
// half of them replaced.
class TSignalsHeld {
public:
    TSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : TerminatingSignals) sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &FPrevious);
    }
    ~TSignalsHeld() { sigprocmask(SIG_SETMASK, &FPrevious, nullptr); }
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t FPrevious;
};
#else
struct TSignalsHeld {};
#endif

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
            fs::rename(FsPath(step->backup->fileName()), step->target, error);
            // Renamed into place, or kept where it is for the user to put back.
            step->backup->setAutoRemove(false);
            if (error)
                kept += "; " + Tr("OutputFiles", "cannot put back %1 (%2). Its former content is kept in %3")
                                   .arg(QString::fromStdString(DisplayName(step->target.string())), QString::fromStdString(error.message()),
                                        step->backup->fileName())
                                   .toStdString();
        } else {
            fs::remove(step->target, error);
        }
    }
    return kept;
}

// What makes two names one file: the file's device and number where it exists, else the path
// that writing would create.
struct TIdentity {
    std::optional<std::pair<std::uintmax_t, std::uintmax_t>> file;
    fs::path created;
    bool operator==(const TIdentity&) const = default;
};

std::optional<std::pair<std::uintmax_t, std::uintmax_t>> FileIdentity(int fd)
{
#ifndef _WIN32
    struct stat status {};
    if (::fstat(fd, &status) == 0) return std::pair<std::uintmax_t, std::uintmax_t>(status.st_dev, status.st_ino);
#endif
    return std::nullopt;
}

std::optional<std::pair<std::uintmax_t, std::uintmax_t>> FileIdentity(const fs::path& path)
{
#ifndef _WIN32
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return std::pair<std::uintmax_t, std::uintmax_t>(status.st_dev, status.st_ino);
#endif
    return std::nullopt;
}

// Standard output as a file that a name may also reach. A device that keeps nothing written to
// it (the null device) loses nothing when two writers share it.
std::optional<std::pair<std::uintmax_t, std::uintmax_t>> StandardOutputIdentity()
{
#ifndef _WIN32
    struct stat status {};
    if (::fstat(1, &status) != 0 || (S_ISCHR(status.st_mode) && !::isatty(1))) return std::nullopt;
#endif
    return FileIdentity(1);
}

} // namespace

struct TOutputFiles::TOutput {
    enum class TKind { Replace, Direct, StandardOutput };
    std::string argument;  // as the command line named it, shown in messages
    TIdentity identity;
    TKind kind = TKind::Replace;
    fs::path target;   // links followed
    fs::perms mode = fs::perms::none;
    std::unique_ptr<QTemporaryFile> temporary;
    std::optional<TRegistered> registered;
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
        output->identity.file = FileIdentity(1);
        if (!output->identity.file) output->identity.created = "-";
    } else {
        const fs::path path = ArgumentPath(target);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);  // links followed
        if (fs::is_directory(status))
            throw Exception(Tr("OutputFiles", "cannot write to a folder: %1").arg(QString::fromStdString(name)));
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            output->kind = TOutput::TKind::Direct;
            output->target = path;
        } else {
            output->target = fs::exists(status) ? fs::canonical(path) : FollowLinks(path);
            output->mode = fs::exists(status) ? status.permissions() : NewFileMode();
            beside = output->target;
        }
        output->identity.file = FileIdentity(path);
        if (!output->identity.file) output->identity.created = fs::weakly_canonical(fs::absolute(output->target), error);
    }
    for (const auto& other : FOutputs)
        if (other->identity == output->identity)
            throw CLI::ValidationError("OUTPUT", Tr("OutputFiles", "'%1' and '%2' are the same file: one would be lost")
                                                     .arg(QString::fromStdString(other->argument), QString::fromStdString(name))
                                                     .toStdString());
    if (FResults == TResults::OnStandardOutput && output->kind != TOutput::TKind::StandardOutput &&
        output->identity.file && output->identity.file == StandardOutputIdentity())
        throw CLI::ValidationError(
            "OUTPUT", Tr("OutputFiles", "'%1' is the file that standard output goes to, which carries the results here")
                          .arg(QString::fromStdString(name))
                          .toStdString());
    output->temporary = Temporary(beside, name);
    output->registered.emplace(output->temporary->fileName());
    FOutputs.push_back(std::move(output));
    return FOutputs.size() - 1;
}

void TOutputFiles::Write(TIndex index, const TWriter& writer)
{
    TOutput& output = *FOutputs.at(index);
    const QString path = output.temporary->fileName();
    try {
        writer(path);
    } catch (const Exception& error) {
        // The temporary file is gone with the failure: the message names the target instead.
        std::string message = error.what();
        const std::string temporary = path.toStdString(), target = output.argument;
        for (auto at = message.find(temporary); at != std::string::npos; at = message.find(temporary, at + target.size()))
            message.replace(at, temporary.size(), target);
        throw Exception(message);
    }
    if (output.kind == TOutput::TKind::Replace) {
        std::error_code error;
        fs::permissions(FsPath(path), output.mode, error);
        if (error)
            throw Exception(Tr("OutputFiles", "cannot write: %1: %2")
                                .arg(QString::fromStdString(output.argument), QString::fromStdString(error.message())));
    }
    output.written = true;
}

void TOutputFiles::Commit()
{
    for (const auto& output : FOutputs)
        if (!output->written)
            throw Exception(Tr("OutputFiles", "the output was not written: %1").arg(QString::fromStdString(output->argument)));

    const TSignalsHeld held;
    // Every target is checked again before the first rename: it may have changed meanwhile.
    for (const auto& output : FOutputs) {
        std::error_code error;
        if (output->kind == TOutput::TKind::Replace && fs::is_directory(fs::status(output->target, error)))
            throw Exception(Tr("OutputFiles", "cannot write to a folder: %1").arg(QString::fromStdString(output->argument)));
    }

    std::vector<TReplaced> replaced;
    try {
        for (const auto& output : FOutputs) {
            if (output->kind != TOutput::TKind::Replace) continue;
            try {
                TReplaced step{output->target, nullptr};
                if (fs::exists(output->target)) {
                    step.backup = Temporary(output->target, output->argument);
                    fs::copy_file(output->target, FsPath(step.backup->fileName()),
                                  fs::copy_options::overwrite_existing);
                }
                fs::rename(FsPath(output->temporary->fileName()), output->target);
                output->temporary->setAutoRemove(false);
                replaced.push_back(std::move(step));
            } catch (const fs::filesystem_error& error) {
                throw Exception(
                    Tr("OutputFiles", "cannot write: %1: %2")
                        .arg(QString::fromStdString(output->argument), QString::fromStdString(error.code().message())));
            }
        }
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
        const std::string kept = Restore(replaced);
        if (kept.empty()) throw;
        throw Exception(failure.what() + kept);
    }
}

struct TInputFile::TSpool {
    QTemporaryFile file;
    std::optional<TRegistered> registered;
};

TInputFile::TInputFile(const std::string& argument)
{
    if (argument.empty()) throw Exception(Tr("OutputFiles", "the file name is empty"));
    if (argument != "-") {
        FPath = FileArgument(argument);
#ifdef __linux__
        if (!Decodable(argument)) {
            FShown = DisplayName(argument);
            FDescriptor = ::open(argument.c_str(), O_RDONLY | O_CLOEXEC);
            if (FDescriptor < 0) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                throw Exception(Tr("OutputFiles", "cannot open: %1: %2").arg(QString::fromStdString(FShown), reason));
            }
            FPath = QStringLiteral("/proc/self/fd/%1").arg(FDescriptor);
        }
#endif
        return;
    }
    FSpool = std::make_unique<TSpool>();
    // The program's own file, named as such, removed like the outputs' temporary files.
    FSpool->file.setFileTemplate(QDir::tempPath() + QStringLiteral("/tovrim-cli-stdin.XXXXXX"));
    if (!FSpool->file.open())
        throw Exception(Tr("OutputFiles", "cannot make a temporary file: %1").arg(FSpool->file.errorString()));
    FSpool->registered.emplace(FSpool->file.fileName());
    std::vector<char> buffer(1 << 16);
    std::size_t read;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0)
        if (FSpool->file.write(buffer.data(), static_cast<qint64>(read)) != static_cast<qint64>(read))
            throw Exception(Tr("OutputFiles", "cannot write to a temporary file: %1").arg(FSpool->file.errorString()));
    if (std::ferror(stdin)) throw Exception(Tr("tovrim-cli", "cannot read standard input"));
    FSpool->file.close();
    FPath = FSpool->file.fileName();
}

TInputFile::~TInputFile()
{
#ifndef _WIN32
    if (FDescriptor >= 0) ::close(FDescriptor);
#endif
}

std::string TInputFile::Named(std::string message) const
{
    if (FShown.empty()) return message;
    const std::string path = FPath.toStdString();
    for (auto at = message.find(path); at != std::string::npos; at = message.find(path, at + FShown.size()))
        message.replace(at, path.size(), FShown);
    return message;
}

void RemoveTemporariesOnSignals()
{
    for (const int signal : TerminatingSignals) {
#ifndef _WIN32
        // A signal that the caller chose to ignore (nohup, a shell's trap '') stays ignored.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
#endif
        std::signal(signal, &RemoveTemporariesAndEnd);
    }
}

void WriteText(const QString& path, const std::string& text)
{
    WriteWholeFile(path, QByteArray::fromStdString(text));
}
