#pragma once
// Where the workbench's services write, and the private spool they may need on the way. A
// service writes its bytes to a sink that the command gives (a file of the command's output
// transaction, standard output), and only once its input has been read and checked in full, so
// a refused input leaves nothing written.

#include <QString>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Takes consecutive pieces of the output; what it raises stops the writing.
using TByteSink = std::function<void(std::string_view bytes)>;

// A sink on an open stream; a failed write raises Exception naming the output by name (bytes).
TByteSink StreamSink(std::FILE* stream, std::string name);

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
