#pragma once
// The names that travel with a data file and then with a network trained on it: what each input
// and each output is called, and whether the outputs are the classes of one class column. They
// live in a small side-car file beside the data (DATA.names) or the network (NET.names), which
// the library's readers never see.
//
// The side-car's format, UTF-8 or any bytes, lines ended by LF:
//
//   tovrim-names 1             the format and its version
//   inputs N                   then N lines, each the name of an input, in order
//   outputs M                  then M lines, each the name of an output; or instead
//   classes M                  then one line, the class column's name, and M lines, each the
//                              name of a class, in the order of the outputs (one-hot: output k
//                              is 1 for class k and 0 for the others)
//   categorical K              optional, last: K text input columns turned into one input per
//                              level, each as three lines and its levels:
//   input P                      the first of its inputs (from 0); its levels' inputs follow
//                                one another from there, in the levels' order
//   NAME                         the column's name
//   levels L                     then L lines, each a level's name
//
// A name may be empty (a table without a header row). In a name, a backslash is written \\, a
// line feed \n, a carriage return \r, and any other byte below 0x20 and 0x7F as \xHH; every
// other byte is written as it is. A name holds at most MaxNameBytes bytes and a file at most
// MaxNamesFileBytes; a class name appears once.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A text column turned into inputs, one per level: 1 for the row's level, 0 for the others.
struct TCategoricalNames {
    std::uint32_t firstInput = 0;
    std::string column;
    std::vector<std::string> levels;

    bool operator==(const TCategoricalNames&) const = default;
};

struct TDataNames {
    std::vector<std::string> inputs;   // one per input
    std::vector<std::string> outputs;  // one per output: the output columns', or the classes
    bool classes = false;              // whether the outputs are one-hot classes
    std::string classColumn;           // the class column's name, where they are
    std::vector<TCategoricalNames> categorical;  // in the order of their inputs

    bool operator==(const TDataNames&) const = default;
};

inline constexpr std::size_t MaxNameBytes = 4096;
inline constexpr std::size_t MaxNamesFileBytes = 64 << 20;

// Where the side-car of a data or network file lies: its path with ".names" added.
QString DataNamesPath(const QString& path);

// The side-car's text.
std::string DataNamesText(const TDataNames& names);

// Reads the side-car path and checks it for data (or a network) of numInput inputs and
// numOutput outputs; raises Exception naming the file, the line and the fault.
TDataNames ReadDataNames(const QString& path, std::uint32_t numInput, std::uint32_t numOutput);
// The same for data of whatever shape the side-car says.
TDataNames ReadDataNamesAnyShape(const QString& path);
