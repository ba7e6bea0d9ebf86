#pragma once
// TNetworkFile: a saved network file read and checked in full before the library sees it.
//
// The library's own reader trusts every count and index in the file; a damaged or crafted
// file makes it allocate without bound, overrun its arrays, or build a network that reads and
// writes out of bounds when it runs. This reader accepts exactly the files that the library
// writes (headers FANN_FLO_2.1 and FANN_FLO_2.0; standard, sparse and shortcut networks, with
// or without scaling), and those of its older layout FANN_FLO_1.1, which it still reads, and
// refuses everything else with a message naming the line and field.

#include <QString>

#include <string>

class TNetworkFile {
public:
    // Reads and checks FileName; raises Exception when it is not a sound network file.
    explicit TNetworkFile(const QString& FileName);

    // The checked bytes: the only ones that may reach the library.
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};
