#pragma once
// TNetworkFile: a saved network file read and checked in full before the library sees it.
//
// The library's own reader trusts every count and index in the file; a damaged or crafted
// file makes it allocate without bound, overrun its arrays, or build a network that reads and
// writes out of bounds when it runs. This reader accepts exactly the files that the library
// writes (headers FANN_FLO_2.1 and FANN_FLO_2.0; standard, sparse and shortcut networks, with
// or without scaling), and those of its older layout FANN_FLO_1.1, which it still reads, and
// refuses everything else with a message naming the line and field. Files saved on Windows
// (line ends CR LF) are accepted as the same network: what the library gets has them as LF.

#include <QString>

#include <functional>
#include <string_view>

// Reads and checks FileName as a stream; raises Exception when it is not a sound network file.
// copy takes the checked bytes in order, with the CR of each CR LF dropped: once this returns,
// it has had the whole file, and those bytes are the only ones that may reach the library.
void CheckNetworkFile(const QString& FileName, const std::function<void(std::string_view)>& copy = {});
