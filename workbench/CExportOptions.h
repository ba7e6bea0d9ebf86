#pragma once
// What the C export is asked for and what it gives: the options (the code's name, its header's
// name) and the two texts. Both the float and the fixed-point code (CExport.h, FixedExport.h) and
// the writer that they share (CWriter.h) take them, so they stand apart from all three.

#include <cstddef>
#include <string>

struct TCExportOptions {
    // Prefix of every name that the code defines (name_run, NAME_NUM_INPUT): a C identifier of
    // letters, digits and _, not starting with a digit or _, at most MaxCNameLength long.
    std::string name = "network";
    // The name that the source includes its header by; empty: name + ".h".
    std::string header;
};
// The longest name: name_run stays within the 31 characters of an external name that C99
// compilers must tell apart.
inline constexpr std::size_t MaxCNameLength = 27;

struct TCCode {
    std::string header, source;
};
