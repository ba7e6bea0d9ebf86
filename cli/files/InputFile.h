#pragma once
// A file that a command reads, named on the command line.

#include "Errors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

// "-" is standard input, spooled to a private temporary file (the network library reads from a
// path) that is removed afterwards. A name that no QString holds (bytes that are no character)
// is opened as it is and reached through its descriptor.
// A command that reads the file once, from start to end, may have standard input read as the
// stream it is instead (TReads::Once).
class TInputFile {
public:
    enum class TReads { Many, Once };
    explicit TInputFile(const std::string& argument, TReads reads = TReads::Many);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    const QString& Path() const { return FPath; }
    // Runs read on Path(); a refusal names the file as the command line did.
    template <typename Read>
    decltype(auto) Use(Read&& read) const
    {
        try {
            return read(FPath);
        } catch (const Exception& error) {
            throw Exception(Named(error.what()));
        }
    }

    // The file's bytes, read whole.
    QByteArray Bytes() const;

private:
    std::string Named(std::string message) const;

    QString FPath;
    std::string FShown;  // the name as messages show it, where Path() is not that name
    int FDescriptor = -1;
    struct TSpool;
    std::unique_ptr<TSpool> FSpool;
};
