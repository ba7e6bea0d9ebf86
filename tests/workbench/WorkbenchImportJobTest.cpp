// The import as a window runs it: the sniff that its preview shows, the import straight to a data
// set in memory (the same values as the text read back), its Rows reports and a stop half-way that
// leaves nothing made.

#include "CsvImport.h"
#include "Errors.h"
#include "TestFiles.h"
#include "TrainingDataFile.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <bit>
#include <stop_token>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Wraps the table text in a read-only QBuffer so SniffTable reads it through DeviceSource as it
// would read a file named table.csv; the options default to empty, so delimiter and header are
// left to the sniff.
TTableSniff Sniff(const std::string& table, const TImportOptions& options = {})
{
    // The QBuffer only points at this array, so the array is declared first and outlives the
    // buffer and the sniff that reads it.
    QByteArray bytes = QByteArray::fromStdString(table);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return SniffTable(DeviceSource(buffer, "table.csv"), "table.csv", options);
}

// Gives rows lines of "i,-i" with no header, for example Numbers(3) is "0,0\n1,-1\n2,-2\n": two
// numeric columns, so the sniff finds a comma and no header.
std::string Numbers(int rows)
{
    std::string table;
    for (int i = 0; i < rows; ++i) table += std::to_string(i) + "," + std::to_string(-i) + "\n";
    return table;
}

TEST(CsvImportSniff, TellsTheDelimiterTheHeaderAndTheFirstRows)
{
    TImportOptions noHeader;
    noHeader.header = THeaderRow::No;
    // One quoted field of 70 << 10 = 71680 bytes, more than 64 KiB (65536), so the preview must
    // stop before this row and keep only "1,2".
    const std::string longRow = "1,\"" + std::string(70 << 10, 'n') + "\"\n";
    // Each case gives the columns the preview labels: the header's texts, or 1-based numbers "1",
    // "2", ... when the first row is data; rows holds only the preview rows below any header.
    const struct {
        const char* name;
        std::string table;
        TImportOptions options;
        char delimiter;
        bool header;
        std::vector<std::string> columns;
        // Expected preview rows: at most ten, cut at a blank line, an unclosed quote or an
        // overlong row, with quotes already taken off.
        TRows rows;
    } cases[] = {
        {"a header of names", "a,b,c\n1,2,3\n4,5,6\n", {}, ',', true, {"a", "b", "c"},
         {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"tabs, no header", "1\t2\n3\t4\n", {}, '\t', false, {"1", "2"}, {{"1", "2"}, {"3", "4"}}},
        {"a text column is no header", "5.1;3.5;setosa\n4.9;3;virginica\n", {}, ';', false, {"1", "2", "3"},
         {{"5.1", "3.5", "setosa"}, {"4.9", "3", "virginica"}}},
        {"semicolons, a header over a class column", "x;y;kind\n1;2;a\n", {}, ';', true, {"x", "y", "kind"},
         {{"1", "2", "a"}}},
        {"a byte-order mark, quotes taken off", "\xEF\xBB\xBF" "name,\"v, w\"\n1,\"2\"\"\"\n", {}, ',', true,
         {"name", "v, w"}, {{"1", "2\""}}},
        {"no header, as said", "a,b\n1,2\n", noHeader, ',', false, {"1", "2"}, {{"a", "b"}, {"1", "2"}}},
        {"ten rows at most", Numbers(15), {}, ',', false, {"1", "2"},
         {{"0", "0"}, {"1", "-1"}, {"2", "-2"}, {"3", "-3"}, {"4", "-4"}, {"5", "-5"}, {"6", "-6"}, {"7", "-7"},
          {"8", "-8"}, {"9", "-9"}}},
        {"the rows end at a blank line", "1,2\n3,4\n\n5,6\n", {}, ',', false, {"1", "2"}, {{"1", "2"}, {"3", "4"}}},
        {"and at an unclosed quote", "1,2\n3,\"4\n", {}, ',', false, {"1", "2"}, {{"1", "2"}}},
        {"and at a row past 64 KiB", "1,2\n" + longRow, {}, ',', false, {"1", "2"}, {{"1", "2"}}},
    };
    for (const auto& c : cases) {
        // Names the failing case in gtest's output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        const TTableSniff sniff = Sniff(c.table, c.options);
        EXPECT_EQ(sniff.delimiter, c.delimiter);
        EXPECT_EQ(sniff.header, c.header);
        EXPECT_EQ(sniff.columns, c.columns);
        EXPECT_EQ(sniff.rows, c.rows);
    }
}

// Where columns are chosen, the import's own rule: chosen by name, the first row is a header; a
// numeric column's text makes one even with no rows after it to compare with.
TEST(CsvImportSniff, FollowsTheColumnsChosen)
{
    TImportOptions byName;
    // Choosing the class column by a name forces a header row even though "1,2" would read as
    // numbers, and the columns are then the first row's texts.
    byName.classColumn = ParseColumns("k").front();
    const TTableSniff named = Sniff("1,2,k\n3,4,a\n", byName);
    EXPECT_TRUE(named.header);
    EXPECT_EQ(named.columns, (std::vector<std::string>{"1", "2", "k"}));
    TImportOptions outputs;
    // With column 2 as output, column 1 is an input and must be numeric, so its text "x" marks the
    // lone row as a header; with no options the same lone row is taken as data.
    outputs.outputs = ParseColumns("2");
    EXPECT_TRUE(Sniff("x,1\n", outputs).header);
    EXPECT_FALSE(Sniff("x,1\n").header);
}

// The import's result together with every byte the text sink received.
struct TImported {
    TImportResult result;
    std::string text;
};

// Runs ImportTable over an in-memory table; the sink's lambda appends each piece it is handed to
// imported.text, so after the call the text is the whole written data file.
TImported ImportText(const std::string& table, const TImportOptions& options, const TJobControl& control = {})
{
    QByteArray bytes = QByteArray::fromStdString(table);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TImported imported;
    // Captures imported by reference, so ImportTable must finish before imported is returned.
    TDataTextSink text([&](std::string_view piece) { imported.text.append(piece); });
    imported.result = ImportTable(DeviceSource(buffer, "table.csv"), "table.csv", options, text, control);
    return imported;
}

TEST(CsvImport, ToMemoryGivesTheValuesOfTheTextReadBack)
{
    TImportOptions classes;
    // Class column 3 is the text column "k"; its classes become the outputs.
    classes.classColumn = ParseColumns("3").front();
    TImportOptions outputs;
    // Columns 2 to 3 are outputs, leaving column 1 the only input.
    outputs.outputs = ParseColumns("2-3");
    // The class case holds the smallest subnormal, the largest float, negative zero and a value
    // that needs many digits, so the in-memory floats must carry the exact bits of the text path.
    const struct {
        const char* name;
        std::string table;
        TImportOptions options;
    } cases[] = {
        {"a class column", "a,b,k\n0.1,-0,z\n1e-45,3.4028235e38,x\n2,1.0000001,y\n", classes},
        {"output columns", "1,2,3\n0.3,-2.5e-7,1e10\n", outputs},
    };
    testfiles::Folder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = QByteArray::fromStdString(c.table);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Collects the data set in memory; Take hands it over once the import is done.
        TDataSetSink set;
        const TImportResult result = ImportTable(DeviceSource(buffer, "table.csv"), "table.csv", c.options, set);
        const TTrainingDataFile memory = set.Take();
        // The same table imported to text, written to table.data and read back through
        // TTrainingDataFile, gives the values to compare against.
        const TTrainingDataFile read(folder.Write("table.data", ImportText(c.table, c.options).text));
        ASSERT_EQ(memory.Samples(), result.samples);
        ASSERT_EQ(memory.Samples(), read.Samples());
        ASSERT_EQ(memory.NumInput(), read.NumInput());
        ASSERT_EQ(memory.NumOutput(), read.NumOutput());
        // Values are compared as bit patterns, so -0 and 0 count as different and any rounding
        // difference fails.
        for (std::uint32_t i = 0; i < read.Samples(); ++i) {
            for (std::uint32_t k = 0; k < read.NumInput(); ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(memory.Data()->input[i][k]),
                          std::bit_cast<std::uint32_t>(read.Data()->input[i][k]));
            for (std::uint32_t k = 0; k < read.NumOutput(); ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(memory.Data()->output[i][k]),
                          std::bit_cast<std::uint32_t>(read.Data()->output[i][k]));
        }
    }
}

// Reports every 4096 rows and at the end; a stop at the first report ends the import there with
// nothing written, in a table of many blocks and in one of a single block.
TEST(CsvImport, ReportsRowsAndStopsAtAReportWithNothingWritten)
{
    const std::string big = Numbers(20000);
    TImportOptions options;
    options.outputs = ParseColumns("2");
    std::vector<std::uint64_t> steps;
    // Records the step of each report; every report must be of kind Rows.
    const TJobControl watch([&](const TJobReport& report) {
        EXPECT_EQ(report.kind, TJobReport::TKind::Rows);
        steps.push_back(report.step);
    });
    const TImported whole = ImportText(big, options, watch);
    EXPECT_FALSE(whole.result.stopped);
    EXPECT_EQ(whole.result.samples, 20000u);
    // One report per 4096 rows and a last one at the end: 4 × 4096 = 16384, then 20000.
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{4096, 8192, 12288, 16384, 20000}));

    // 20000 rows span several 4096-row blocks, while 100 rows fit in one, so its first report is
    // the one at the end.
    for (const int rows : {20000, 100}) {
        SCOPED_TRACE(rows);
        std::stop_source stop;
        int reports = 0;
        // The handler asks for a stop on the first report, and the token it was built with lets
        // the import see that request.
        const TJobControl control(
            [&](const TJobReport&) {
                ++reports;
                stop.request_stop();
            },
            stop.get_token());
        const TImported stopped = ImportText(Numbers(rows), options, control);
        EXPECT_TRUE(stopped.result.stopped);
        // The sample count stops at the rows read up to that report: min(20000, 4096) = 4096, or
        // 100 for the short table.
        EXPECT_EQ(stopped.result.samples, static_cast<std::uint32_t>(std::min(rows, 4096)));
        EXPECT_EQ(reports, 1);
        // A stopped import writes nothing to the sink and reports no names.
        EXPECT_EQ(stopped.text, "");
        EXPECT_TRUE(stopped.result.names.inputs.empty());

        QByteArray bytes = QByteArray::fromStdString(Numbers(rows));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        std::stop_source stopSet;
        TDataSetSink set;
        // The same stop with a TDataSetSink: it holds nothing to hand over, so Take throws
        // ERangeError.
        const TImportResult result = ImportTable(DeviceSource(buffer, "table.csv"), "table.csv", options, set,
                                                 TJobControl([&](const TJobReport&) { stopSet.request_stop(); },
                                                             stopSet.get_token()));
        EXPECT_TRUE(result.stopped);
        EXPECT_THROW(set.Take(), ERangeError);
    }
}

} // namespace
