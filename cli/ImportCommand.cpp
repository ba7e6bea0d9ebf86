// import: a delimited text table (CSV, TSV) to the library's data format, its names beside.

#include "Arguments.h"
#include "CsvImport.h"
#include "DataNames.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "SideCarNames.h"
#include "FileNames.h"
#include "OutputFiles.h"
#include "Sinks.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Raw option values as CLI11 leaves them, which Import turns into TImportOptions; an option left
// unset keeps the import's default. header and noHeader cannot both be set, because --no-header
// excludes --header.
struct TImportCommandOptions {
    std::string table, output;
    std::optional<std::string> delimiter;  // one byte, once checked
    bool header = false, noHeader = false;
    std::optional<std::string> inputs, outputs, classColumn, classes, skip;
    std::optional<std::string> missing, categorical, like;
    bool decimalComma = false;
};

struct TFileCloser {
    // Deleter for unique_ptr, so an opened table is closed on every way out of Import, including a
    // throw.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The delimiter as the option gives it: one character, or "tab" (also "\t").
CLI::Validator Delimiter()
{
    // The transform rewrites tab and \t to a real tab before the size check, so the stored value
    // is a single byte. Any other value that is not exactly one byte is refused with the returned
    // message, and that includes a character of several UTF-8 bytes.
    return CLI::Validator(
        [](std::string& value) -> std::string {
            if (value == "tab" || value == "\\t") value = "\t";
            if (value.size() != 1)
                return TrS("ImportCommand", "one character, or tab");
            return {};
        },
        "CHAR", "delimiter");
}

TColumns ColumnsOption(const std::optional<std::string>& list)
{
    // An absent option gives an empty column list.
    return list ? ParseColumns(*list) : TColumns{};
}

// The classes in the order given, comma-separated.
std::vector<std::string> ClassList(const std::string& list)
{
    // Splits at every comma without trimming, so empty names survive: a,,b gives a, an empty name
    // and b, and an empty list gives one empty name.
    std::vector<std::string> classes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        classes.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return classes;
        start = comma + 1;
    }
}

// "4 (a, b, c, d)", or the count alone where the names are empty (no header row).
QString CountAndNames(const std::vector<std::string>& names)
{
    // Names are listed only when at least one of them is non-empty, so two unnamed columns show
    // just 2.
    const bool named = std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
    return QString::number(names.size()) + (named ? QStringLiteral(" (") + ShownNames(names) + QStringLiteral(")") : QString());
}

// --missing: drop, mean, median, or the value itself.
TMissingRule MissingRule(const std::string& value)
{
    using TKind = TMissingRule::TKind;
    if (value == "drop") return {TKind::Drop, {}};
    if (value == "mean") return {TKind::Mean, {}};
    if (value == "median") return {TKind::Median, {}};
    // Any word other than drop, mean or median is taken as the fill value and is kept as text.
    return {TKind::Value, value};
}

// The columns' mapping of the import that made another data set (--like): its categorical
// columns' levels and its classes, from its side-car.
void TakeMappingFrom(const std::string& like, TImportOptions& import)
{
    // The side-car is looked for beside the --like file, and if it is missing, both file names are
    // reported before anything is read.
    const QString path = FileArgument(NamesArgument(like));
    if (!QFileInfo::exists(path))
        throw Exception(Tr("ImportCommand", "--like: no names beside %1 (%2)")
                            .arg(QString::fromStdString(DisplayName(like)), QString::fromStdString(DisplayName(NamesArgument(like)))));
    MapColumnsLike(ReadDataNamesAnyShape(path), NamesArgument(like), import);
}

void Import(const TImportCommandOptions& options)
{
    TImportOptions import;
    // Only options given on the command line override the defaults of TImportOptions; the
    // delimiter takes the single byte that the validator left.
    if (options.delimiter) import.delimiter = options.delimiter->front();
    if (options.header) import.header = THeaderRow::Yes;
    if (options.noHeader) import.header = THeaderRow::No;
    import.inputs = ColumnsOption(options.inputs);
    import.outputs = ColumnsOption(options.outputs);
    import.skip = ColumnsOption(options.skip);
    if (options.classColumn) {
        const TColumns column = ParseColumns(*options.classColumn);
        // --class needs exactly one column: either a name, or a number range whose two ends agree,
        // so 3 passes and 3-5 is refused.
        if (column.size() != 1 || (column.front().name.empty() && column.front().first != column.front().last))
            throw CLI::ValidationError("--class", TrS("ImportCommand", "one column, by number or name"));
        import.classColumn = column.front();
    }
    if (options.classes) import.classes = ClassList(*options.classes);
    if (options.missing) import.missing = MissingRule(*options.missing);
    if (options.categorical)
        for (TColumnItem& column : ParseColumns(*options.categorical)) import.categorical.push_back({std::move(column), {}});
    import.decimalComma = options.decimalComma;
    // The mapping from --like is taken last, after the categorical columns and the classes are
    // set, and it is handed the whole import.
    if (options.like) TakeMappingFrom(*options.like, import);

    // The data to standard output carries no side-car and leaves no room for the summary.
    const bool toStandardOutput = options.output == "-";
    // The result mode is set opposite to the output: when the data goes to standard output,
    // results count as Elsewhere and no names file is added.
    TOutputFiles files(toStandardOutput ? TOutputFiles::TResults::Elsewhere
                                        : TOutputFiles::TResults::OnStandardOutput);
    const auto data = files.Add(options.output);
    std::optional<TOutputFiles::TIndex> names;
    if (!toStandardOutput) names = files.Add(NamesArgument(options.output));

    std::unique_ptr<std::FILE, TFileCloser> opened;
    // Standard input is the default source; a named table is opened in binary mode and is owned by
    // opened.
    std::FILE* table = stdin;
    if (options.table != "-") {
        opened.reset(std::fopen(options.table.c_str(), "rb"));
        if (!opened)
            throw Exception(Tr("ImportCommand", "cannot open: %1: %2")
                                .arg(QString::fromStdString(DisplayName(options.table)),
                                     QString::fromLocal8Bit(std::strerror(errno))));
        table = opened.get();
    }
    // tableName labels messages, and for standard input it is the translated phrase.
    const std::string tableName = options.table == "-" ? TrS("ImportCommand", "standard input") : options.table;

    TImportResult result;
    // ImportTable runs inside the data file's writer and streams rows into a text sink. It stores
    // its result for the names and summary that follow, which is why the names file is written
    // only after it.
    files.Write(data, [&](const QString& path) {
        WriteFile(path, [&](const TByteSink& sink) {
            TDataTextSink text(sink);
            result = ImportTable(StreamSource(table, tableName), tableName, import, text);
        });
    });
    if (names) files.Write(*names, [&](const QString& path) { WriteText(path, DataNamesText(result.names)); });
    // Commit comes after both writes; when the data went to standard output, the command ends here
    // without a summary.
    files.Commit();
    if (toStandardOutput) return;

    const TDataNames& n = result.names;
    std::string summary = Tr("ImportCommand", "samples: %1").arg(QString::number(result.samples)).toStdString() + "\n" +
                          Tr("ImportCommand", "inputs: %1").arg(CountAndNames(n.inputs)).toStdString() + "\n";
    // Class outputs are described by their count, the class column and the class names; plain
    // outputs are described by their count and column names.
    if (n.classes)
        summary += Tr("ImportCommand", "outputs: %1 classes of %2 (%3)")
                       .arg(QString::number(n.outputs.size()),
                            QString::fromStdString(DisplayName(n.classColumn)), ShownNames(n.outputs))
                       .toStdString() +
                   "\n";
    else
        summary += Tr("ImportCommand", "outputs: %1").arg(CountAndNames(n.outputs)).toStdString() + "\n";
    for (const TCategoricalNames& c : n.categorical)
        summary += Tr("ImportCommand", "categorical %1: %2 levels (%3)")
                       .arg(QString::fromStdString(DisplayName(c.column)), QString::number(c.levels.size()), ShownNames(c.levels))
                       .toStdString() +
                   "\n";
    // One line for each column that had empty fields, with the fill value shown when one was used,
    // for example: empty fields in column 3 (age): 2, filled with 41.5.
    for (const TMissingCount& m : result.missing) {
        const QString column = Tr("ImportCommand", "column %1").arg(m.column) +
                               (m.name.empty() ? QString() : QStringLiteral(" (") + QString::fromStdString(DisplayName(m.name)) + QStringLiteral(")"));
        summary += (m.filled ? Tr("ImportCommand", "empty fields in %1: %2, filled with %3")
                                   .arg(column, QString::number(m.fields), QString::fromStdString(CNumber(*m.filled)))
                             : Tr("ImportCommand", "empty fields in %1: %2").arg(column, QString::number(m.fields)))
                       .toStdString() +
                   "\n";
    }
    // Dropped rows are reported only when some were dropped.
    if (result.droppedRows > 0)
        summary += Tr("ImportCommand", "rows dropped for empty fields: %1").arg(QString::number(result.droppedRows)).toStdString() + "\n";
    Print(summary);
}

} // namespace

void AddImportCommand(CLI::App& app)
{
    // Shared so that the callback, which runs after parsing, reaches the options that CLI11
    // filled.
    auto options = std::make_shared<TImportCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "import", TrS("ImportCommand",
                      "Turn a delimited text table (CSV, TSV) into a training-data file, with a side-car file of "
                      "the columns' and classes' names beside it (FILE.names)"));
    // The table is a required positional argument; - reads standard input.
    command->add_option("TABLE", options->table, TrS("ImportCommand", "The table (- for standard input)"))
        ->required()
        ->check(FileName());
    // The data may go to standard output, and Import then writes no names file beside it.
    AddOutputOption(*command, options->output,
                    TrS("ImportCommand", "Write the training data to this file (- for standard output, without "
                                         "names)"),
                    TStandardOutput::Allowed);
    command->add_option("-d,--delimiter", options->delimiter,
                        TrS("ImportCommand", "The fields' delimiter: one character, or tab (default: told from the "
                                             "first rows: comma, tab or semicolon)"))
        ->transform(Delimiter());
    // Kept so that --no-header can exclude --header.
    auto* header =
        command->add_flag("--header", options->header, TrS("ImportCommand", "The first row holds the columns' names"));
    command
        ->add_flag("--no-header", options->noHeader,
                   TrS("ImportCommand", "The first row is data (default: a header where a column is chosen by name "
                                        "or a numeric column's first field is no number)"))
        ->excludes(header);
    command->add_option("--inputs", options->inputs,
                        TrS("ImportCommand", "The input columns, by number, range or name: 1-4,6 or "
                                             "\"sepal length,petal length\" (default: every column not chosen "
                                             "otherwise)"))
        ->type_name("COLS");
    // Kept so that --class can exclude it, since class outputs come from the class column.
    auto* outputs = command->add_option("--outputs", options->outputs,
                                        TrS("ImportCommand", "The output columns, numeric, as --inputs takes them"))
                        ->type_name("COLS");
    command
        ->add_option("--class", options->classColumn,
                     TrS("ImportCommand", "The class column (by number or name): each class one output, 1 for "
                                          "the row's class and 0 for the others"))
        ->type_name("COL")
        ->excludes(outputs);
    command->add_option("--classes", options->classes,
                        TrS("ImportCommand", "The classes in the outputs' order, comma-separated (default: the "
                                             "labels found, sorted: by value where all are whole numbers)"))
        ->type_name("A,B,...");
    command->add_option("--skip", options->skip, TrS("ImportCommand", "Columns to leave out, as --inputs takes them"))
        ->type_name("COLS");
    command
        ->add_option("--missing", options->missing,
                     TrS("ImportCommand", "Empty fields: drop (the rows that have one), mean or median (of the "
                                          "column's values), or a value to fill in (default: refused)"))
        ->type_name("drop|mean|median|VALUE");
    command
        ->add_option("--categorical", options->categorical,
                     TrS("ImportCommand", "Input columns of text, as --inputs takes them: each level (sorted) one "
                                          "input, 1 for the row's level and 0 for the others; the levels are kept "
                                          "in the names"))
        ->type_name("COLS");
    command->add_flag("--decimal-comma", options->decimalComma,
                      TrS("ImportCommand", "Numbers are written with a decimal comma (0,5); the delimiter is then not "
                                           "the comma"));
    command
        ->add_option("--like", options->like,
                     TrS("ImportCommand", "Map the table as the one that made this data file (or network) was "
                                          "mapped: its categorical columns' levels and its classes, from its names"))
        ->check(FileName())
        ->type_name("DATA");
    // The callback runs Import only after every option has been parsed and checked.
    command->callback([options] { Import(*options); });
}
