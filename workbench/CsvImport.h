#pragma once
// A delimited text table (CSV, TSV) turned into the library's data format.
//
// The table: RFC 4180 fields (a field in double quotes may hold the delimiter, line ends and
// doubled quotes ""), rows ended by LF or CR LF, a UTF-8 byte-order mark skipped, blank lines at
// the end ignored. Outside quotes, spaces (and tabs, unless the delimiter is a tab) around a
// field are dropped. The delimiter is given, or told from the first lines: of comma, tab and
// semicolon, the one that splits the first rows (up to 10, within 64 KiB) into the same number
// of fields, at least two; where several do, the one that gives the most fields, then in that
// order; where none does, the one that splits the first row into the most fields (the rows
// that disagree are then refused as such).
//
// The first row is a header of column names when options say so; by default (Auto) when a
// column is chosen by name, or else when one of the first row's fields in a numeric column (an
// input or output column) is no number. Columns are chosen by 1-based number or range, as cut -f
// takes them ("1-4,6", "3-", "-2"), or by their header names, in the order given: input
// columns (by default every column not chosen otherwise), output columns or one class column,
// and columns to skip. A field of an input or output column is a number in the C notation that
// the whole program reads (an optional sign, digits with an optional fraction, an optional
// exponent; no inf or nan, no hexadecimal) that a 32-bit float holds: one too large, or too
// small to be told from 0, is refused, never rounded to infinity or 0.
//
// A class column's fields are labels (texts or integers), each class one output: 1 for the
// sample's class, 0 for the others (one-hot). The classes are those given, in the order given
// (a label that is not among them is refused), or else the labels found, sorted: by value when
// every label is a whole decimal number (then by their bytes, "1" before "01"), otherwise by
// their bytes (UTF-8: by code point). Sorted, the outputs do not depend on the rows' order, so
// two tables of one problem imported apart agree.
//
// The data: the header "samples inputs outputs", then for each row a line of its inputs and a
// line of its outputs, separated by one space, each number the shortest text that reads back as
// the same float. It streams: the rows are checked and their numbers written, as they come, to
// a private spool (Sinks.h), and the header and the rows go to the sink once the table has been
// read and checked in full; a refused table writes nothing. Memory stays that of the longest
// row (at most MaxRowBytes) and two buffers of 1 MiB, with the classes' names.
//
// Every refusal is an Exception that names the table and, for a fault in it, the line and the
// column (1-based; a field that spans lines is on the line it starts) and the column's name:
// a row with another number of fields than the first, an empty field in a column that is used,
// a text in a numeric column, a number a float cannot hold, a quoted field that is not closed,
// text after a closing quote, a blank line among the rows, a class that is not among those
// given; and for the whole table: no rows, a class column with one class, more than MaxClasses
// classes, a column chosen that the table does not have. Names are bytes; messages show them
// as DisplayName does.

#include "DataNames.h"
#include "Sinks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A column or a range of columns: by numbers first..last (1-based; last 0 runs to the last
// column), or by name where name is not empty.
struct TColumnItem {
    std::uint32_t first = 0, last = 0;
    std::string name;

    bool operator==(const TColumnItem&) const = default;
};
using TColumns = std::vector<TColumnItem>;

// A list of columns as an option gives it, items separated by commas: "1-4,6", "3-", "-2",
// "sepal length,species". An item of digits with at most one dash is a number or a range;
// any other item is a name. Raises Exception for an empty item, a column 0 or a backward range.
TColumns ParseColumns(std::string_view list);

enum class THeaderRow { Auto, Yes, No };

struct TImportOptions {
    char delimiter = '\0';  // '\0': told from the first lines
    THeaderRow header = THeaderRow::Auto;
    TColumns inputs;        // empty: every column not chosen otherwise
    TColumns outputs;
    std::optional<TColumnItem> classColumn;
    TColumns skip;
    std::vector<std::string> classes;  // empty: the labels found, sorted
};

struct TImportResult {
    std::uint32_t samples = 0;
    char delimiter = ',';
    bool header = false;
    // The inputs' and outputs' names (empty without a header), or the classes: also their counts.
    TDataNames names;
};

inline constexpr std::size_t MaxRowBytes = 64 << 20;
inline constexpr std::size_t MaxClasses = 10000;

// Reads the table from table, a stream read once from where it stands (a file, a pipe, standard
// input), and writes the data to data at the end. tableName names the table in messages (bytes).
TImportResult ImportTable(std::FILE* table, const std::string& tableName, const TImportOptions& options,
                          const TByteSink& data);
