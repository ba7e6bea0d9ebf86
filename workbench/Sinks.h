#pragma once
// Where the workbench's services read and write, and the private spool they may need on the
// way. A service reads its input from a source that the front-end gives (a file or standard
// input of the command line, a window's file or buffer) and writes to a sink that it gives (a
// file of the command's output transaction, standard output, a data set in memory), and only
// once its input has been read and checked in full, so a refused input leaves nothing written.
//
//   source -> service -> bytes to a TByteSink, or samples to a TSampleSink:
//     TDataTextSink: the library's data format, as bytes to a TByteSink
//     TDataSetSink: a data set in memory, for training or testing without a file

#include "TrainingDataFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

// Gives up to size bytes of the input into buffer, 0 at its end; a failed read raises.
using TByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// A source on an open stream, or a device that holds all of its input (a file, a buffer), read
// from where it stands; a failed read raises Exception naming the input by name (bytes). The
// stream or device outlives the source.
TByteSource StreamSource(std::FILE* stream, std::string name);
TByteSource DeviceSource(QIODevice& device, std::string name);

// Takes consecutive pieces of the output; what it raises stops the writing.
using TByteSink = std::function<void(std::string_view bytes)>;

// A sink on an open stream; a failed write raises Exception naming the output by name (bytes).
TByteSink StreamSink(std::FILE* stream, std::string name);

// Takes a data set sample by sample: Begin once with the counts, each sample in order, then End.
class TSampleSink {
public:
    virtual ~TSampleSink() = default;
    virtual void Begin(std::uint64_t samples, std::uint32_t inputs, std::uint32_t outputs) = 0;
    virtual void Sample(std::span<const float> inputs, std::span<const float> outputs) = 0;
    virtual void End() {}
};

// The library's data format: a header "samples inputs outputs", then for each sample a line of
// its inputs and a line of its outputs, one space apart, each number the shortest text that reads
// back as the same float; to bytes in pieces of about 1 MiB.
class TDataTextSink final : public TSampleSink {
public:
    explicit TDataTextSink(TByteSink bytes) : FBytes(std::move(bytes)) {}
    void Begin(std::uint64_t samples, std::uint32_t inputs, std::uint32_t outputs) override;
    void Sample(std::span<const float> inputs, std::span<const float> outputs) override;
    void End() override;

private:
    TByteSink FBytes;
    std::string FText;
};

// A data set in memory, once every sample has come.
class TDataSetSink final : public TSampleSink {
public:
    void Begin(std::uint64_t samples, std::uint32_t inputs, std::uint32_t outputs) override;
    void Sample(std::span<const float> inputs, std::span<const float> outputs) override;
    // The data set; raises ERangeError when no sample has come.
    TTrainingDataFile Take();

private:
    std::uint32_t FNumInput = 0, FNumOutput = 0;
    std::vector<float> FInputs, FOutputs;
};

// Creates or truncates the file path, gives write a sink on it, and closes it; every write and
// the close are checked, and a failure raises Exception naming the file.
void WriteFile(const QString& path, const std::function<void(const TByteSink&)>& write);

// A private temporary file in the temporary folder (TMPDIR, else the system's): it has no name
// in the folder from the moment it is made, so nothing is left behind however the program ends,
// a signal included. Written first, then read from its start.
class TSpool {
public:
    TSpool();
    ~TSpool();
    TSpool(const TSpool&) = delete;
    TSpool& operator=(const TSpool&) = delete;

    void Write(std::string_view bytes);
    // Back to the start, for reading what was written.
    void Rewind();
    // Up to size bytes into buffer; 0 at the end.
    std::size_t Read(char* buffer, std::size_t size);

private:
    int FDescriptor = -1;
};
