#pragma once
// A delimited text table (CSV, TSV) turned into a data set: the library's data format, or one in
// memory.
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
// column is chosen by name, or else when one of the first row's fields in a numeric column is no
// number. The numeric columns are the input and output columns; where options choose neither
// output columns nor a class column (a preview before the columns are chosen), those whose
// fields in the other first rows are all numbers. Columns are chosen by 1-based number or range,
// as cut -f takes them ("1-4,6", "3-", "-2"), or by their header names, in the order given: input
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
// The sniff (SniffTable, for a window's preview) tells the delimiter and the header row by the
// import's own steps, and gives the first rows (up to 10, within 64 KiB) as the import would take
// them: it ends before a blank line, a row that runs past the 64 KiB or one that the import
// refuses as written (its quotes), where the import then says why.
//
//   table (a TByteSource: a file, standard input, a window's device)
//     -> the delimiter and the first row: header or not, the columns' roles
//     -> rows checked and their numbers, as floats, to a private spool (Sinks.h) as they come;
//        a Rows report every 4096 rows and once all are read and checked (JobControl.h)
//     -> at the end, the samples to a TSampleSink: the library's data format (TDataTextSink)
//        or a data set in memory (TDataSetSink)
//
// A refused table, or one stopped at a report, gives the sink nothing. Besides the sink's own
// memory (a buffer of 1 MiB for the text, the values for a data set), memory stays that of the
// longest row (at most MaxRowBytes) and two buffers of 1 MiB, with the classes' names: a row is
// refused at its first field past the first row's count, and its fields are not kept beyond it.
//
// What the table may hold besides, each taken only where options say so:
// - empty fields (missing values): refused, or each row with one dropped, or filled with its
//   column's mean or median (of the rows that have the value) or a value given; counted per
//   column. A class column's empty field is refused unless rows are dropped.
// - text input columns (categorical): each level one input, 1 for the row's level and 0 for the
//   others; the levels are given (a later table mapped as an earlier one: another level is
//   refused) or found and sorted as classes are. They go into the names (TDataNames::categorical).
//   A text in an input column that is not categorical is refused with the column named, as one
//   that could be.
// - decimal commas: numbers written 0,5; the delimiter is then never a comma.
//
// Every refusal is an Exception that names the table and, for a fault in it, the line and the
// column (1-based; a field that spans lines is on the line it starts) and the column's name:
// a row with fewer fields than the first, or more (refused at the first one more), an empty
// field in a column that is used, a text in a numeric column, a number a float cannot hold, a
// quoted field that is not closed, text after a closing quote, a blank line among the rows, a
// class that is not among those given; and for the whole table: UTF-16 (by its byte-order mark,
// or by its NULs), lines ended by CR alone (in the first 64 KiB, a CR that no LF follows and no
// LF outside quotes), no rows, a class column with one class, more than MaxClasses classes, a
// column chosen that the table does not have. Names are bytes; messages show them as
// DisplayName does.

#include "DataNames.h"
#include "JobControl.h"
#include "Sinks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// What an empty field of a used column becomes.
struct TMissingRule {
    enum class TKind { Refuse, Drop, Mean, Median, Value } kind = TKind::Refuse;
    std::string value;  // Value's: a number for a numeric column, a level for a categorical one
};

// A categorical column, with its levels where they are given (a name's empty: found and sorted).
struct TCategoricalColumn {
    TColumnItem column;
    std::vector<std::string> levels;
};

// The empty fields of one column, as the import took them.
struct TMissingCount {
    std::uint32_t column = 0;  // 1-based
    std::string name;          // the header's, where there is one
    std::uint64_t fields = 0;
    std::optional<float> filled;  // the value a numeric column's fields were filled with
};

struct TImportOptions {
    char delimiter = '\0';  // '\0': told from the first lines
    THeaderRow header = THeaderRow::Auto;
    TColumns inputs;        // empty: every column not chosen otherwise
    TColumns outputs;
    std::optional<TColumnItem> classColumn;
    TColumns skip;
    std::vector<std::string> classes;  // empty: the labels found, sorted
    TMissingRule missing;
    std::vector<TCategoricalColumn> categorical;  // input columns of text (chosen as inputs too)
    bool decimalComma = false;
    // Neither outputs nor a class column: data with inputs alone (to answer, not to train on).
    bool inputsOnly = false;
};

struct TImportResult {
    // Stopped at a report: the sink was given nothing, samples counts the rows read till then
    // and names are empty.
    bool stopped = false;
    std::uint32_t samples = 0;
    char delimiter = ',';
    bool header = false;
    // The inputs' and outputs' names (empty without a header), or the classes: also their counts.
    TDataNames names;
    std::vector<std::string> columns;     // the header row's fields, where there is one
    std::uint64_t droppedRows = 0;        // for an empty field, with TMissingRule::Drop
    std::vector<TMissingCount> missing;   // the columns that had empty fields, in order
};

inline constexpr std::size_t MaxRowBytes = 64 << 20;
inline constexpr std::size_t MaxClasses = 10000;

// What the sniff tells of a table's start.
struct TTableSniff {
    char delimiter = ',';
    bool header = false;
    // The header's names, or without one the columns' numbers from 1; empty where no row was
    // read (an empty table, a first row past 64 KiB or refused as written).
    std::vector<std::string> columns;
    // The first rows after the header, their fields as read (quotes taken off); a row may have
    // another number of fields than the first, which the import refuses.
    std::vector<std::vector<std::string>> rows;
};

// Reads the start of table and tells what an import with these options would take it as. The
// options' columns are resolved as the import does (and refused as it does), but need not choose
// outputs. tableName names the table in messages (bytes).
TTableSniff SniffTable(const TByteSource& table, const std::string& tableName, const TImportOptions& options = {});

// Reads the table from table once, from where it stands, and gives its samples to samples at the
// end. A Rows report (rows read) every 4096 rows and once the table is read and checked; a stop
// at one ends the import there.
// rows, where given, takes each sample's row as read (its fields, quotes taken off, and its line),
// in the samples' order: a dropped row is not given.
using TRowHook = std::function<void(const std::vector<std::string>& fields, std::uint64_t line)>;
TImportResult ImportTable(const TByteSource& table, const std::string& tableName, const TImportOptions& options,
                          TSampleSink& samples, const TJobControl& control = {}, const TRowHook& rows = {});
