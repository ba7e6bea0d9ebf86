// Importing delimited tables: each accepted table gives the library's data byte for byte with its
// names; each bad one is refused with its line and column and nothing written; streams and long
// rows cross the read buffer's bounds; a data file written out as CSV comes back unchanged.

#include "CsvImport.h"
#include "DataNames.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "Split.h"
#include "Task.h"
#include "TestFiles.h"
#include "TrainingDataFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

using testfiles::Folder;
using testing::HasSubstr;

// Deleter for TFilePtr, so each opened FILE is closed when its pointer leaves scope.
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// The written data text and the import's result, kept together for the checks.
struct TImported {
    std::string data;
    TImportResult result;
};

// Reads the table from an already open FILE through StreamSource and collects all text the import
// writes.
TImported ImportStream(std::FILE* table, const TImportOptions& options)
{
    TImported imported;
    TDataTextSink text([&](std::string_view bytes) { imported.data.append(bytes); });
    imported.result = ImportTable(StreamSource(table, "table.csv"), "table.csv", options, text);
    return imported;
}

// Writes the table into a temporary folder and opens it in binary mode, so CR LF line ends reach
// the importer as they were written.
TImported Import(const std::string& table, const TImportOptions& options)
{
    Folder folder;
    // Declared after folder, so the file is closed before the folder is removed.
    const TFilePtr file(std::fopen(folder.Write("table.csv", table).toLocal8Bit().constData(), "rb"));
    return ImportStream(file.get(), options);
}

// The message of a refused import; that nothing reached the sink.
std::string Refused(const std::string& table, const TImportOptions& options)
{
    // Returns the message of the exception the import throws, and fails the test if the sink
    // received even one piece before the refusal.
    Folder folder;
    const TFilePtr file(std::fopen(folder.Write("table.csv", table).toLocal8Bit().constData(), "rb"));
    // Set by the sink's lambda on any write, including a partial one, so a table refused late in
    // its rows still counts as a fault if data went out.
    bool written = false;
    const std::string message = testfiles::Raised<Exception>(
        [&] {
            TDataTextSink text([&](std::string_view) { written = true; });
            ImportTable(StreamSource(file.get(), "table.csv"), "table.csv", options, text);
        });
    // A refusal must come before any data reaches the sink.
    EXPECT_FALSE(written) << "a refused table wrote data";
    return message;
}

// A short name for ParseColumns, used inside the case tables.
TColumns Columns(const char* list)
{
    return ParseColumns(list);
}

// Options with only the output columns set; the delimiter and header are left to the sniff.
TImportOptions Outputs(const char* list)
{
    TImportOptions options;
    options.outputs = Columns(list);
    return options;
}

// text (ASCII) in UTF-16, with or without its byte-order mark.
std::string Utf16(std::string_view text, bool bigEndian, bool mark)
{
    // Starts with the byte-order mark FE FF for big-endian or FF FE for little-endian, or no bytes
    // at all.
    std::string bytes = !mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each ASCII byte gets a zero byte before it (big-endian) or after it (little-endian); for
    // example "a" becomes "\0a" big-endian.
    for (const char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

// Takes the first entry of the parsed list as the class column; a non-empty classes list fixes the
// classes and their order.
TImportOptions ClassColumn(const char* column, std::vector<std::string> classes = {})
{
    TImportOptions options;
    options.classColumn = Columns(column).front();
    options.classes = std::move(classes);
    return options;
}

// Copies the options, applies the change and returns the copy, so a case table can adjust one
// field inline.
template <typename Change>
TImportOptions With(TImportOptions options, Change&& change)
{
    change(options);
    return options;
}

// An accepted table with its expected data text and names.
struct TAccepted {
    const char* name;
    std::string table;
    TImportOptions options;
    std::string data;
    TDataNames names;
};

TEST(CsvImport, TablesBecomeTheLibrarysDataWithTheirNames)
{
    // Expected data starts with "samples inputs outputs" and then gives each sample an input line
    // and an output line; for example "1,2,3\n4,5,6" with output 3 gives "2 2 1\n1 2\n3\n4
    // 5\n6\n". In the names, the third and fourth entries are true and the class column's name
    // when classes are the outputs. Text classes sort by their bytes and integer ones by value
    // (-1, 9, 10). A given class list keeps its order, so the unseen "7" gets an output that is 0
    // in every row.
    const std::vector<TAccepted> cases = {
        {"no header, output by number", "1,2,3\n4,5,6\n", Outputs("3"), "2 2 1\n1 2\n3\n4 5\n6\n",
         {{"", ""}, {""}, false, "", {}}},
        {"byte-order mark, CR LF, quoted names, output by name, blank lines at the end",
         "\xEF\xBB\xBF" "a,\"b, the second\",c\r\n1,\"2\",3\r\n4,5,6\r\n\r\n\r\n", Outputs("c"),
         "2 2 1\n1 2\n3\n4 5\n6\n", {{"a", "b, the second"}, {"c"}, false, "", {}}},
        {"tabs told from the first rows, blanks around fields dropped, numbers to their shortest text",
         "x\ty\n 1.50 \t+2\n.5\t-0\n 1e-3\t1E+2\n", Outputs("2"), "3 1 1\n1.5\n2\n0.5\n-0\n0.001\n100\n",
         {{"x"}, {"y"}, false, "", {}}},
        {"semicolons", "1;2;3\n", Outputs("3"), "1 2 1\n1 2\n3\n", {{"", ""}, {""}, false, "", {}}},
        {"a given delimiter, a last row without its line end", "1|2\n3|4",
         With(Outputs("2"), [](auto& o) { o.delimiter = '|'; }), "2 1 1\n1\n2\n3\n4\n", {{""}, {""}, false, "", {}}},
        {"a header of numbers, as said", "1,2\n3,4\n",
         With(Outputs("2"), [](auto& o) { o.header = THeaderRow::Yes; }), "1 1 1\n3\n4\n", {{"1"}, {"2"}, false, "", {}}},
        {"inputs in the order given, by number and range", "a,b,c,d,e\n1,2,3,4,5\n",
         With(Outputs("5"), [](auto& o) { o.inputs = Columns("4,1-2"); }), "1 3 1\n4 1 2\n5\n",
         {{"d", "a", "b"}, {"e"}, false, "", {}}},
        {"a column skipped, the others inputs", "a,b,c,d,e\n1,2,x,4,5\n",
         With(Outputs("e"), [](auto& o) { o.skip = Columns("3"); }), "1 3 1\n1 2 4\n5\n", {{"a", "b", "d"}, {"e"}, false, "", {}}},
        {"open ranges", "1,2,3,4\n", With(Outputs("3-"), [](auto& o) { o.inputs = Columns("-2"); }),
         "1 2 2\n1 2\n3 4\n", {{"", ""}, {"", ""}, false, "", {}}},
        {"text classes sorted by their bytes, quotes doubled and line ends inside",
         "f1,f2,kind\n1,2,\"b\"\"x\"\n3,4,a\n5,6,\"c\nd\"\n7,8,a\n", ClassColumn("kind"),
         "4 2 3\n1 2\n0 1 0\n3 4\n1 0 0\n5 6\n0 0 1\n7 8\n1 0 0\n",
         {{"f1", "f2"}, {"a", "b\"x", "c\nd"}, true, "kind", {}}},
        {"a CR alone inside quotes, on LF lines", "x,kind\n1,\"a\rb\"\n2,c\n", ClassColumn("kind"),
         "2 1 2\n1\n1 0\n2\n0 1\n", {{"x"}, {"a\rb", "c"}, true, "kind", {}}},
        {"integer classes sorted by value", "1,9\n2,10\n3,9\n4,-1\n", ClassColumn("2"),
         "4 1 3\n1\n0 1 0\n2\n0 0 1\n3\n0 1 0\n4\n1 0 0\n", {{""}, {"-1", "9", "10"}, true, "", {}}},
        {"classes given: their order, one that never occurs", "1,9\n2,10\n3,9\n4,-1\n",
         ClassColumn("2", {"10", "9", "-1", "7"}), "4 1 4\n1\n0 1 0 0\n2\n1 0 0 0\n3\n0 1 0 0\n4\n0 0 1 0\n",
         {{""}, {"10", "9", "-1", "7"}, true, "", {}}},
    };
    for (const TAccepted& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes through a real file, so the stream path is the one tested.
        const TImported imported = Import(c.table, c.options);
        EXPECT_EQ(imported.data, c.data);
        EXPECT_EQ(imported.result.names, c.names);
    }
}

// A refused table with the text its message must contain.
struct TRefused {
    const char* name;
    std::string table;
    TImportOptions options;
    std::string message;
};

TEST(CsvImport, BadTablesAreRefusedWithLineAndColumnAndNothingWritten)
{
    // Forces the first row to be data, so lines and columns are reported without header names.
    const auto noHeader = [](TImportOptions options) {
        options.header = THeaderRow::No;
        return options;
    };
    // Lines and columns are 1-based, and a column's header name follows it in parentheses. A row
    // with too many fields is reported at its first extra field, on the line where that field
    // starts when an earlier quoted field spans lines, and before any fault later in the same row.
    // NUL and non-UTF-8 bytes are shown as \x escapes.
    const std::vector<TRefused> cases = {
        {"a short row", "a,b,c\n1,2,3\n4,5\n", Outputs("3"),
         "line 3, column 3 (c): 2 fields where the first row has 3"},
        {"a long row, the delimiter told from the first row", "1,2\n3,4,5\n", Outputs("2"),
         "line 2, column 3: more fields than the first row's 2"},
        {"a long row, on the line its extra field starts", "a,b\n\"p\nq\",1,2\n", Outputs("2"),
         "line 3, column 3: more fields than the first row's 2"},
        {"a long row before a fault further on in it", "a,b\n1,2,\"x\n", Outputs("2"),
         "line 2, column 3: more fields than the first row's 2"},
        {"a NUL in a field, shown escaped", std::string("a,b\n1,x\0y\n", 11), Outputs("2"),
         "line 2, column 2 (b): 'x\\x00y' is not a number"},
        {"UTF-16, little-endian with its byte-order mark", Utf16("a,b,c\n1,2,x\n", false, true), ClassColumn("c"),
         "a UTF-16 table: save it as UTF-8"},
        {"UTF-16, big-endian with its byte-order mark", Utf16("a,b,c\n1,2,x\n", true, true), ClassColumn("c"),
         "a UTF-16 table: save it as UTF-8"},
        {"UTF-16, little-endian without a mark", Utf16("a,b,c\r\n1,2,x\r\n", false, false), ClassColumn("c"),
         "a UTF-16 table: save it as UTF-8"},
        {"UTF-16, big-endian without a mark", Utf16("a,b,c\n1,2,x\n", true, false), ClassColumn("3"),
         "a UTF-16 table: save it as UTF-8"},
        {"lines ended by CR alone", "a,b,c\r1,2,x\r3,4,y\r", ClassColumn("c"), "the lines end in CR alone"},
        {"one line ended by CR alone", "a,b,c\r", ClassColumn("c"), "the lines end in CR alone"},
        {"an empty field", "a,b\n1,\n", Outputs("2"), "line 2, column 2 (b): an empty field"},
        {"an empty quoted field", "1,\"\"\n", noHeader(Outputs("2")), "line 1, column 2: an empty field"},
        {"a text in a numeric column", "a,b\n1,2\nx,3\n", Outputs("2"),
         "line 3, column 1 (a): 'x' is not a number (C format: 0.5, 1e-3)"},
        {"a word for infinity", "1,inf\n", noHeader(Outputs("2")), "line 1, column 2: 'inf' is not a number"},
        {"hexadecimal", "0x10,1\n", noHeader(Outputs("2")), "line 1, column 1: '0x10' is not a number"},
        {"a decimal comma", "1,5;2\n", noHeader(With(Outputs("2"), [](auto& o) { o.delimiter = ';'; })),
         "line 1, column 1: '1,5' is not a number"},
        {"too large for a float", "1,1e39\n", noHeader(Outputs("2")),
         "line 1, column 2: '1e39' is out of range for a 32-bit float"},
        {"too small to be told from 0", "1e-50,1\n", noHeader(Outputs("2")),
         "line 1, column 1: '1e-50' is out of range for a 32-bit float"},
        {"a quoted field not closed", "a,b\n1,\"2\n3,4\n", Outputs("2"),
         "line 2, column 2 (b): a quoted field is not closed"},
        {"text after a closing quote", "1,\"2\"x\n", noHeader(Outputs("2")),
         "line 1, column 2: text after the closing quote"},
        {"a field after one that spans lines is on its own line", "a,b,c\n1,\"p\nq\",z\n",
         With(Outputs("3"), [](auto& o) { o.skip = Columns("2"); }), "line 3, column 3 (c): 'z' is not a number"},
        {"a blank line among the rows", "1,2\n\n3,4\n", Outputs("2"), "line 2: a blank line among the rows"},
        {"one class", "1,a\n2,a\n", ClassColumn("2"), "column 2, the class column, holds one class only: a"},
        {"a class not among those given", "1,a\n2,b\n3,c\n", ClassColumn("2", {"a", "b"}),
         "line 3, column 2: c is not one of the classes given"},
        {"an empty class", "1,a\n2,\n", ClassColumn("2"), "line 2, column 2: an empty field"},
        {"no rows", "", Outputs("2"), "table.csv: no rows"},
        {"only blank lines", "\n\n", Outputs("2"), "table.csv: no rows"},
        {"a header and no rows", "a,b\n", Outputs("b"), "table.csv: no rows after the header"},
        {"a name that is no column's", "a,b\n1,2\n", Outputs("nope"), "no column is named nope"},
        {"a name of two columns", "a,a\n1,2\n", Outputs("a"), "a names columns 1 and 2"},
        {"a number past the columns", "1,2\n", Outputs("7"), "no column 7: the table has 2 columns"},
        {"a column chosen twice", "1,2\n", With(Outputs("1"), [](auto& o) { o.inputs = Columns("1"); }),
         "column 1 is chosen twice"},
        {"names without a header", "a,b\n1,2\n", noHeader(Outputs("b")),
         "columns are chosen by name (b) but the table has no header row"},
        {"outputs and a class column", "1,2,3\n", With(Outputs("2"), [](auto& o) { o.classColumn = Columns("3")[0]; }),
         "a class column and output columns cannot be combined"},
        {"no outputs", "1,2\n", TImportOptions{}, "no outputs: choose output columns or a class column"},
        {"no inputs", "1,2\n", With(Outputs("2"), [](auto& o) { o.skip = Columns("1"); }), "no inputs"},
        {"no delimiter to tell", "abc\ndef\n", Outputs("1"), "cannot tell the delimiter from the first rows"},
        {"one class given", "1,a\n", ClassColumn("2", {"a"}), "at least two classes are needed"},
        {"classes without a class column", "1,2\n", With(Outputs("2"), [](auto& o) { o.classes = {"a", "b"}; }),
         "classes are given but no class column"},
        {"a name that is no UTF-8, as bytes", "a\xFF,b\nx,1\n", Outputs("2"),
         "line 2, column 1 (a\\xFF): 'x' is not a number"},
    };
    for (const TRefused& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Refused(c.table, c.options);
        // Every refusal carries the same prefix with the file name, before its own text.
        EXPECT_THAT(message, HasSubstr("cannot import the table: table.csv: "));
        EXPECT_THAT(message, HasSubstr(c.message));
    }
}

// Sets how empty fields are handled; value is used only by the rules that need one, such as Value.
TImportOptions Missing(TImportOptions options, TMissingRule::TKind kind, std::string value = {})
{
    options.missing = {kind, std::move(value)};
    return options;
}

// Adds one categorical column, with optional fixed levels; calls can be chained to add more.
TImportOptions Categorical(TImportOptions options, const char* column, std::vector<std::string> levels = {})
{
    options.categorical.push_back({Columns(column).front(), std::move(levels)});
    return options;
}

// Tables as they come: empty fields dropped or filled (counted per column, the fill said), text
// columns as one input per level (the levels in the names, given ones kept in their order), decimal
// commas.
TEST(CsvImport, EmptyFieldsTextColumnsAndDecimalCommasAreTakenAsAsked)
{
    using TKind = TMissingRule::TKind;
    // Columns a, b and y each have one empty field, each in a different row, so Drop keeps only
    // "5,6,7" and drops 3 rows. Mean fills a with (1+3+5)/3 = 3, b with (4+8+6)/3 = 6 and y with
    // (3+5+7)/3 = 5.
    const std::string gaps = "a,b,y\n1,,3\n,4,5\n3,8,\n5,6,7\n";
    const struct {
        const char* name;
        std::string table;
        TImportOptions options;
        std::string data;
        std::vector<TMissingCount> missing;
        std::uint64_t dropped;
    } cases[] = {
        {"rows dropped", gaps, Missing(Outputs("y"), TKind::Drop), "1 2 1\n5 6\n7\n",
         {{1, "a", 1, {}}, {2, "b", 1, {}}, {3, "y", 1, {}}}, 3},
        {"means of the values there", gaps, Missing(Outputs("y"), TKind::Mean), "4 2 1\n1 6\n3\n3 4\n5\n3 8\n5\n5 6\n7\n",
         {{1, "a", 1, 3.0f}, {2, "b", 1, 6.0f}, {3, "y", 1, 5.0f}}, 0},
        {"medians, of an even count the middle two's mean", "a,y\n1,2\n,3\n10,4\n2,5\n7,\n",
         Missing(Outputs("y"), TKind::Median), "5 1 1\n1\n2\n4.5\n3\n10\n4\n2\n5\n7\n3.5\n",
         {{1, "a", 1, 4.5f}, {2, "y", 1, 3.5f}}, 0},
        {"a value given", gaps, Missing(Outputs("y"), TKind::Value, "-1"), "4 2 1\n1 -1\n3\n-1 4\n5\n3 8\n-1\n5 6\n7\n",
         {{1, "a", 1, -1.0f}, {2, "b", 1, -1.0f}, {3, "y", 1, -1.0f}}, 0},
        {"an empty class dropped", "x,k\n1,a\n2,\n3,b\n", Missing(ClassColumn("k"), TKind::Drop),
         "2 1 2\n1\n1 0\n3\n0 1\n", {{2, "k", 1, {}}}, 1},
        {"a text column's levels sorted, a level for its empty fields", "c,x,y\nred,1,0\n,2,1\nblue,3,0\n",
         Missing(Categorical(Outputs("y"), "c"), TKind::Value, "green"),
         "3 4 1\n0 0 1 1\n0\n0 1 0 2\n1\n1 0 0 3\n0\n", {{1, "c", 1, {}}}, 0},
        {"given levels in their order, one never seen", "c,y\nred,0\nblue,1\n",
         Categorical(Outputs("y"), "c", {"red", "green", "blue"}), "2 3 1\n1 0 0\n0\n0 0 1\n1\n", {}, 0},
        {"decimal commas, semicolons told", "a;y\n0,5;1,25\n-2;3e1\n", With(Outputs("y"), [](auto& o) { o.decimalComma = true; }),
         "2 1 1\n0.5\n1.25\n-2\n30\n", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TImported imported = Import(c.table, c.options);
        EXPECT_EQ(imported.data, c.data);
        EXPECT_EQ(imported.result.droppedRows, c.dropped);
        // The count is checked first, so the loop below never indexes past the result.
        ASSERT_EQ(imported.result.missing.size(), c.missing.size());
        for (std::size_t k = 0; k < c.missing.size(); ++k) {
            EXPECT_EQ(imported.result.missing[k].column, c.missing[k].column);
            EXPECT_EQ(imported.result.missing[k].name, c.missing[k].name);
            EXPECT_EQ(imported.result.missing[k].fields, c.missing[k].fields);
            EXPECT_EQ(imported.result.missing[k].filled, c.missing[k].filled);
        }
    }

    // The levels travel in the names; a second table, its levels given from them, maps the same
    // way whatever levels it holds and in whatever order, and refuses one it has not.
    const TImported first = Import("c,x,k\nred,1,a\nblue,2,b\ngreen,3,a\n", Categorical(ClassColumn("k"), "c"));
    // Levels sort by their bytes, each becoming one input named "column=level" in the column's
    // place, so c's three levels come before x.
    const TDataNames& names = first.result.names;
    EXPECT_EQ(names.inputs, (std::vector<std::string>{"c=blue", "c=green", "c=red", "x"}));
    ASSERT_EQ(names.categorical.size(), 1u);
    EXPECT_EQ(names.categorical[0], (TCategoricalNames{0, "c", {"blue", "green", "red"}}));
    // A second import reuses the first's classes and levels, so "red" and class "b" map to the
    // same positions even though this table holds only one row.
    const TImportOptions again = Categorical(ClassColumn("k", names.outputs), "c", names.categorical[0].levels);
    EXPECT_EQ(Import("c,x,k\nred,7,b\n", again).data, "1 4 2\n0 0 1 7\n0 1\n");
    // A level that is not in the given list is refused, and the first import's levels do not widen
    // that list.
    EXPECT_THAT(Refused("c,x,k\nred,7,b\npink,1,a\n", again), HasSubstr("line 3, column 1 (c): pink is not one of the column's levels"));
    Folder folder;
    // The names, categorical levels included, read back the same when checked against a shape of 4
    // inputs and 2 outputs, and when read without a shape.
    EXPECT_EQ(ReadDataNames(folder.Write("c.names", DataNamesText(names)), 4, 2), names);
    EXPECT_EQ(ReadDataNamesAnyShape(folder.Write("c.names", DataNamesText(names))), names);

    // Cases that these options refuse: text in a numeric column hints at --categorical, an empty
    // class is refused unless rows are dropped, and a fill value must be a number for a numeric
    // column. Dropping every row, a categorical output, and decimal commas with a comma delimiter
    // are refused too.
    const std::vector<TRefused> refused = {
        {"text in an input column: categorical proposed", "c,y\nred,1\n", Outputs("y"),
         "line 2, column 1 (c): 'red' is not a number (C format: 0.5, 1e-3); a column of text can be taken as "
         "categorical, one input per level: --categorical c"},
        {"an empty class, rows not dropped", "x,k\n1,a\n2,\n", Missing(ClassColumn("k"), TKind::Mean),
         "line 3, column 2 (k): an empty field"},
        {"a categorical column's empty field, a mean asked", "c,y\nred,1\n,2\n", Missing(Categorical(Outputs("y"), "c"), TKind::Mean),
         "line 3, column 1 (c): an empty field"},
        {"a value that is no number for a numeric column", "a,y\n,1\n", Missing(Outputs("y"), TKind::Value, "x"),
         "line 2, column 1 (a): an empty field, and the value for empty fields, 'x', is not a number"},
        {"every row dropped", "a,y\n,1\n", Missing(Outputs("y"), TKind::Drop), "every row has an empty field: 1 rows dropped"},
        {"a categorical output", "c,y\nred,1\n", Categorical(Outputs("c"), "c"), "column 1 (c) is categorical but not an input column"},
        {"decimal commas with the comma as delimiter", "1,2\n",
         With(Outputs("2"), [](auto& o) { o.decimalComma = true; o.delimiter = ','; }), "decimal commas need another delimiter"},
    };
    for (const TRefused& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Refused(c.table, c.options), HasSubstr(c.message));
    }
}

TEST(CsvImport, ColumnListsAreNumbersRangesOrNames)
{
    // Each entry is {first, last, name}: a number is a range of one column, and "1-4" covers 1 to
    // 4.
    EXPECT_EQ(ParseColumns("1-4,6"), (TColumns{{1, 4, ""}, {6, 6, ""}}));
    // An open end gives last 0 and an open start gives first 1, so "3-" runs to the last column
    // and "-2" is 1 to 2.
    EXPECT_EQ(ParseColumns("3-,-2"), (TColumns{{3, 0, ""}, {1, 2, ""}}));
    // Text that is not a number or a range is a name, even when it contains a dash, as "x-1" and
    // "-" do.
    EXPECT_EQ(ParseColumns("sepal length,x-1,-"), (TColumns{{0, 0, "sepal length"}, {0, 0, "x-1"}, {0, 0, "-"}}));
    // Refused lists: empty, an empty item, column 0, a reversed range and a trailing comma.
    for (const char* bad : {"", "1,,2", "0", "4-2", "1,"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(testfiles::Raised<Exception>([&] { ParseColumns(bad); }).empty());
    }
}

// Rows of inputs i / 2 and -i, their class one of three quoted labels; the data they give.
struct TBigTable {
    // The CSV text with a header and CR LF line ends, and the data text it must import to.
    std::string table, data;
};

TBigTable BigTable(int rows)
{
    // The classes sort to "x, one", "y\"two", "z", so "z" gets the third output, which is why the
    // one-hot order differs from the label order.
    const char* labels[] = {"\"z\"", "\"x, one\"", "\"y\"\"two\""};
    const char* oneHot[] = {"0 0 1\n", "1 0 0\n", "0 1 0\n"};
    TBigTable big{"first,second,label\r\n", std::to_string(rows) + " 2 3\n"};
    for (int i = 0; i < rows; ++i) {
        // CNumber gives each value in its shortest text, the form the data text uses, so the same
        // strings serve both the table and the expected data.
        const std::string a = CNumber(static_cast<float>(i) / 2.0f), b = CNumber(-static_cast<float>(i));
        big.table += a + "," + b + "," + labels[i % 3] + "\r\n";
        big.data += a + " " + b + "\n" + oneHot[i % 3];
    }
    return big;
}

// Read from a pipe, a table several times the read buffer: rows, quotes and CR LF line ends fall
// across the buffer's bounds, and the data is the same as from a file.
TEST(CsvImport, ReadsAStreamOnceAcrossTheReadBuffersBounds)
{
    // More than 3 MiB of table, so rows, quotes and CR LF line ends fall across many read-buffer
    // bounds.
    const TBigTable big = BigTable(150000);
    ASSERT_GT(big.table.size(), 3u << 20);
    int ends[2];
    // The writer thread fills the pipe in 77777-byte pieces and then closes the write end, which
    // gives the reader its end of file.
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < big.table.size();) {
            // Odd pieces, so that the reader sees partial rows.
            const ssize_t n = write(ends[1], big.table.data() + at, std::min<std::size_t>(big.table.size() - at, 77777));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    // The import reads the read end until end of file, so the writer is joined only after it.
    const TFilePtr stream(fdopen(ends[0], "rb"));
    const TImported piped = ImportStream(stream.get(), ClassColumn("label"));
    writer.join();
    EXPECT_EQ(piped.data, big.data);
    EXPECT_EQ(piped.result.names.outputs, (std::vector<std::string>{"x, one", "y\"two", "z"}));
    // A file of the same table must give the same data as the pipe.
    EXPECT_EQ(Import(big.table, ClassColumn("label")).data, big.data);
}

// A row longer than the read buffer is read whole; a class name that long is refused.
TEST(CsvImport, RowsLongerThanTheReadBufferAreReadWhole)
{
    // A 3 MiB quoted field, longer than the read buffer, sits in one row.
    const std::string longField = "\"" + std::string(3 << 20, 'n') + "\"";
    const std::string table = "1," + longField + ",2\n3,x,4\n";
    // Column 2 is skipped, so the long field is read whole and then dropped, and only 1, 2 and 3,
    // 4 remain.
    EXPECT_EQ(Import(table, With(Outputs("3"), [](auto& o) { o.skip = Columns("2"); })).data, "2 1 1\n1\n2\n3\n4\n");
    // The same field as a class name goes over the 4096-byte limit on class names.
    EXPECT_THAT(Refused("1," + longField + "\n2,y\n", ClassColumn("2")),
                HasSubstr("line 1, column 2: a class name longer than 4096 bytes"));
}

// A row of many fields is refused at its first field past the first row's, the table read no
// further than the buffer it is in: the row's fields are never all kept first.
TEST(CsvImport, ARowOfManyFieldsIsRefusedAtItsFirstFieldTooMany)
{
    const std::string start = "a,b\n1,2\n3,4";
    // The source yields the start and then 32 MiB of commas, with no line end, so the third row
    // never ends.
    const std::size_t size = start.size() + (32 << 20);  // the rest commas, with no line end
    std::size_t read = 0;
    // Hands out at most room bytes per call and counts in read how far the import asked, giving 0
    // once the size is reached.
    const TByteSource table = [&](char* buffer, std::size_t room) {
        std::size_t n = 0;
        for (; n < room && read < size; ++n, ++read) buffer[n] = read < start.size() ? start[read] : ',';
        return n;
    };
    bool written = false;
    const std::string message = testfiles::Raised<Exception>([&] {
        TDataTextSink text([&](std::string_view) { written = true; });
        ImportTable(table, "table.csv", Outputs("2"), text);
    });
    EXPECT_THAT(message, HasSubstr("table.csv: line 3, column 3: more fields than the first row's 2"));
    // Under 4 MiB read out of 32 shows the refusal came at the third field, not after the whole
    // row was gathered.
    EXPECT_LT(read, std::size_t{4} << 20) << "the row was read on past its field too many";
    EXPECT_FALSE(written);
}

// A data file written out as CSV (numbers in another spelling) and imported back is the same
// file, byte for byte: the sums, and values of every kind a float has (subnormal, the largest,
// negative zero, fractions that need nine digits).
TEST(CsvImport, ADataFileWrittenAsCsvComesBackByteForByte)
{
    Folder folder;
    // The first fixture is the addition task's data; the second is built from edge values.
    std::vector<std::string> originals{AdditionTask().DataText()};
    {
        // Holds the smallest subnormal, the largest float, negative zero, fractions and two values
        // given by their bit patterns.
        const float values[] = {1e-45f, 3.4028235e38f, -0.0f, 0.1f, 1.0f / 3.0f, -2.5e-7f,
                                std::bit_cast<float>(0x3F800001u), -std::bit_cast<float>(0x007FFFFFu)};
        // Eight samples of 3 inputs and 2 outputs; each row starts one place further along the
        // values, so each value appears in every column.
        std::string odd = "8 3 2\n";
        for (int row = 0; row < 8; ++row)
            odd += CNumber(values[row]) + " " + CNumber(values[(row + 1) % 8]) + " " + CNumber(values[(row + 2) % 8]) +
                   "\n" + CNumber(values[(row + 3) % 8]) + " " + CNumber(values[(row + 4) % 8]) + "\n";
        originals.push_back(odd);
    }
    for (const std::string& original : originals) {
        const TTrainingDataFile data(folder.Write("data", original));
        std::string written;
        WriteData(data, [&](std::string_view bytes) { written.append(bytes); });
        // The fixture must already be in WriteData's shortest notation, or the round trip could
        // not match byte for byte.
        ASSERT_EQ(written, original) << "the fixture is not in the shortest notation";
        std::string csv;
        const fann_train_data* set = data.Data();
        for (std::uint32_t i = 0; i < set->num_data; ++i) {
            char text[40];
            for (std::uint32_t k = 0; k < set->num_input + set->num_output; ++k) {
                const float value = k < set->num_input ? set->input[i][k] : set->output[i][k - set->num_input];
                // %.9g gives nine significant digits, enough to bring back any float's exact bits,
                // in a spelling that differs from the shortest one; fields are joined by commas.
                std::snprintf(text, sizeof text, "%s%.9g", k ? "," : "", static_cast<double>(value));
                csv += text;
            }
            csv += "\r\n";
        }
        // An open range from the first output column, for example "4-" after 3 inputs, so every
        // later column is an output.
        const std::string outputs = std::to_string(set->num_input + 1) + "-";
        // The CSV has no header and no names, so the import should give exactly the original data
        // text.
        EXPECT_EQ(Import(csv, Outputs(outputs.c_str())).data, original);
    }
}

TEST(DataNames, SideCarsKeepEveryByteAndReadBackTheSame)
{
    Folder folder;
    const TDataNames names{{"sepal length", "", "a\\b\nc\rd\te\x01\x7F", "\xFF\xFEnot utf-8", "名前"},
                           {"setosa", "versi\"color"},
                           true,
                           "species, the class",
                           {}};
    const std::string text = DataNamesText(names);
    // A backslash is doubled, CR and LF become \r and \n, a tab and control bytes become \x
    // escapes, and non-UTF-8 and UTF-8 bytes are kept as they are. With classes, the "classes"
    // line is followed first by the class column's name and then by the classes.
    EXPECT_EQ(text, "tovrim-names 1\ninputs 5\nsepal length\n\na\\\\b\\nc\\rd\\x09e\\x01\\x7F\n\xFF\xFEnot utf-8\n名前\n"
                    "classes 2\nspecies, the class\nsetosa\nversi\"color\n");
    EXPECT_EQ(ReadDataNames(folder.Write("d.names", text), 5, 2), names);
    const TDataNames plain{{"x"}, {"y", "z"}, false, "", {}};
    // Without classes the outputs are written under "outputs", and no class column line is
    // written.
    EXPECT_EQ(DataNamesText(plain), "tovrim-names 1\ninputs 1\nx\noutputs 2\ny\nz\n");
    EXPECT_EQ(ReadDataNames(folder.Write("p.names", DataNamesText(plain)), 1, 2), plain);
    // The names file sits beside the data file, with ".names" appended to the full path.
    EXPECT_EQ(DataNamesPath("/a/b.data"), "/a/b.data.names");
}

TEST(DataNames, DamagedSideCarsAreRefusedWithTheirLine)
{
    Folder folder;
    // A valid file for one input and two classes; each case damages one part of it.
    const std::string good = "tovrim-names 1\ninputs 1\nx\nclasses 2\nc\na\nb\n";
    // A name line of 4097 bytes, one past the 4096-byte limit, with line ends around it.
    const std::string longName = std::string(1, '\n').append(4097, 'n').append(1, '\n');
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"another format", "tovrim-names 2\n", "line 1: 'tovrim-names 1' expected"},
        {"inputs that are not the data's", testfiles::Replaced(good, "inputs 1", "inputs 3"),
         "line 2: 3 names where the data has 1"},
        {"a count that is no number", testfiles::Replaced(good, "inputs 1", "inputs x"), "line 2: 'inputs COUNT' expected"},
        {"a huge count", testfiles::Replaced(good, "classes 2", "classes 4000000000"),
         "line 4: 4000000000 names where the data has 2"},
        {"an unknown escape", testfiles::Replaced(good, "\nx\n", "\nx\\q\n"), "line 3: a backslash that starts no escape"},
        {"a short escape", testfiles::Replaced(good, "\nx\n", "\nx\\x4\n"), "line 3: a backslash that starts no escape"},
        {"a name too long", testfiles::Replaced(good, "\nx\n", longName),
         "line 3: a name longer than 4096 bytes"},
        {"a class twice", testfiles::Replaced(good, "\na\nb\n", "\na\na\n"), "line 7: the class a is named twice"},
        {"lines after the last name", good + "more\n", "line 8: more lines after the last name"},
        {"no line end at the end", good.substr(0, good.size() - 1), "line 7: the last line has no line end"},
        {"too few names", "tovrim-names 1\ninputs 1\nx\nclasses 2\nc\na\n", "line 7: the file ends too early"},
        {"larger than the bound", std::string(MaxNamesFileBytes + 1, 'n'), "larger than 67108864 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write("bad.names", c.text);
        // Each file is read against one input and two outputs, the shape of the good file.
        const std::string message = testfiles::Raised<Exception>([&] { ReadDataNames(path, 1, 2); });
        // Every refusal carries this prefix, with the line number or the bound after it.
        EXPECT_THAT(message, HasSubstr("cannot read the names: "));
        EXPECT_THAT(message, HasSubstr(c.message));
    }
}

} // namespace
