#include "Sinks.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "Translation.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

[[noreturn]] void SpoolFailed()
{
    throw Exception(Tr("Sinks", "cannot use a temporary file in %1").arg(QDir::tempPath()));
}

} // namespace

TByteSink StreamSink(std::FILE* stream, std::string name)
{
    return [stream, name = std::move(name)](std::string_view bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
            throw Exception(Tr("Sinks", "cannot write: %1").arg(QString::fromStdString(DisplayName(name))));
    };
}

void WriteFile(const QString& path, const std::function<void(const TByteSink&)>& write)
{
    const std::string name = QFile::encodeName(path).toStdString();
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(name.c_str(), "wb"));
    const auto failed = [&] {
        return Exception(Tr("Sinks", "cannot write: %1").arg(QString::fromStdString(DisplayName(name))));
    };
    if (!file) throw failed();
    write(StreamSink(file.get(), name));
    if (std::fclose(file.release()) != 0) throw failed();
}

TSpool::TSpool()
{
    const std::string folder = QFile::encodeName(QDir::tempPath()).toStdString();
#ifdef O_TMPFILE
    FDescriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (FDescriptor < 0) {
        // Without anonymous files: a name of its own, removed at once.
        std::string name = folder + "/tovrim-spool.XXXXXX";
        FDescriptor = mkstemp(name.data());
        if (FDescriptor < 0) SpoolFailed();
        unlink(name.c_str());
    }
}

TSpool::~TSpool()
{
    close(FDescriptor);
}

void TSpool::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(FDescriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) SpoolFailed();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TSpool::Rewind()
{
    if (lseek(FDescriptor, 0, SEEK_SET) != 0) SpoolFailed();
}

std::size_t TSpool::Read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(FDescriptor, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) SpoolFailed();
        return static_cast<std::size_t>(got);
    }
}
