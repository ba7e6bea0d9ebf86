/*
 * Connects the workbench's services to their inputs and outputs. Sources and sinks are closures
 * over a stream, a device or a name, and each one turns a failed read or write into an Exception
 * naming that input or output. WriteFile opens a file, gives the caller's writer a StreamSink on
 * it, and checks the close. TSpool keeps a temporary file with no name on its own descriptor, to
 * be written, rewound and then read. The two sample sinks take Begin, then the samples, then End:
 * one formats them as text in pieces, the other collects them into a data set.
 */
#include "Sinks.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

// Every spool failure gives this one message naming the temporary folder, whichever call it comes
// from.
[[noreturn]] void SpoolFailed()
{
    throw Exception(Tr("Sinks", "cannot use a temporary file in %1").arg(QDir::tempPath()));
}

} // namespace

TByteSource StreamSource(std::FILE* stream, std::string name)
{
    return [stream, name = std::move(name)](char* buffer, std::size_t size) {
        const std::size_t got = std::fread(buffer, 1, size, stream);
        // A short count is not a failure. Only a read that gives nothing while the stream's error
        // flag is set raises; a read at the end of the stream returns 0.
        if (got == 0 && std::ferror(stream))
            throw Exception(Tr("Sinks", "cannot read: %1").arg(QString::fromStdString(DisplayName(name))));
        return got;
    };
}

TByteSource DeviceSource(QIODevice& device, std::string name)
{
    return [&device, name = std::move(name)](char* buffer, std::size_t size) {
        const qint64 got = device.read(buffer, static_cast<qint64>(size));
        // QIODevice::read gives -1 on failure and 0 at the end, so only a negative count raises.
        if (got < 0)
            throw Exception(Tr("Sinks", "cannot read: %1").arg(QString::fromStdString(DisplayName(name))));
        return static_cast<std::size_t>(got);
    };
}

TByteSink StreamSink(std::FILE* stream, std::string name)
{
    return [stream, name = std::move(name)](std::string_view bytes) {
        // An empty piece writes nothing, so it cannot fail.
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
    // If write raises, this deleter closes the file without checking the close.
    std::unique_ptr<std::FILE, Closer> file(std::fopen(name.c_str(), "wb"));
    const auto failed = [&] {
        return Exception(Tr("Sinks", "cannot write: %1").arg(QString::fromStdString(DisplayName(name))));
    };
    if (!file) throw failed();
    write(StreamSink(file.get(), name));
    // The file is released from its owner before the checked close, so it is not closed twice. The
    // close also flushes the stream's buffer, so a write that fails only at that point still
    // raises here.
    if (std::fclose(file.release()) != 0) throw failed();
}

TSpool::TSpool()
{
    const std::string folder = QFile::encodeName(QDir::tempPath()).toStdString();
#ifdef O_TMPFILE
    FDescriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    // FDescriptor is still -1 here when O_TMPFILE is not defined or the open failed, so both cases
    // fall back to mkstemp.
    if (FDescriptor < 0) {
        // Without anonymous files: a name of its own, removed at once.
        std::string name = folder + "/tovrim-spool.XXXXXX";
        // mkstemp replaces the XXXXXX in name's own buffer with the name it made, and the unlink
        // then removes that name.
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
        // A write of 0 bytes counts as a failure, since retrying it could loop forever.
        if (written <= 0) SpoolFailed();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TSpool::Rewind()
{
    // lseek returns the new offset, so any result other than 0 is a failure.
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

void TDataTextSink::Begin(std::uint64_t samples, std::uint32_t inputs, std::uint32_t outputs)
{
    // Assigns rather than appends, so any text left from an earlier use is dropped.
    FText = std::to_string(samples) + " " + std::to_string(inputs) + " " + std::to_string(outputs) + "\n";
}

void TDataTextSink::Sample(std::span<const float> inputs, std::span<const float> outputs)
{
    for (const std::span<const float> values : {inputs, outputs}) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (k > 0) FText += ' ';
            AppendCNumber(FText, values[k]);
        }
        FText += '\n';
    }
    // Text is handed on once it reaches 1 MiB (1,048,576 bytes), so each piece is that much plus
    // at most one sample's two lines.
    if (FText.size() >= (1 << 20)) {
        FBytes(FText);
        FText.clear();
    }
}

void TDataTextSink::End()
{
    if (!FText.empty()) FBytes(FText);
    FText.clear();
}

void TDataSetSink::Begin(std::uint64_t samples, std::uint32_t inputs, std::uint32_t outputs)
{
    FNumInput = inputs;
    FNumOutput = outputs;
    FInputs.clear();
    FOutputs.clear();
    // The products are taken in 64 bits; reserving up front avoids regrowth as the samples are
    // appended.
    FInputs.reserve(samples * inputs);
    FOutputs.reserve(samples * outputs);
}

void TDataSetSink::Sample(std::span<const float> inputs, std::span<const float> outputs)
{
    FInputs.insert(FInputs.end(), inputs.begin(), inputs.end());
    FOutputs.insert(FOutputs.end(), outputs.begin(), outputs.end());
}

TTrainingDataFile TDataSetSink::Take()
{
    TTrainingDataFile data = TTrainingDataFile::FromValues(FNumInput, FNumOutput, FInputs, FOutputs);
    // Assigning empty vectors releases the values' memory, not only their contents.
    FInputs = {};
    FOutputs = {};
    return data;
}
