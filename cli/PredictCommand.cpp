// predict: a network's answers for the rows of a table, each row's columns found as the import
// that made the network's training data found them (by the names beside the network: the input
// columns by name, the categorical columns' levels), the answer appended to the row as a column:
// the class's name where the outputs are classes, else the outputs in the data's units (a scaled
// network descales them itself). The table is read and mapped whole before anything is written;
// a row that cannot be mapped is refused with its line and column.

#include "Arguments.h"
#include "CsvImport.h"
#include "DataNames.h"
#include "DisplayTexts.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "SideCarNames.h"
#include "Sinks.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct TPredictOptions {
    std::string network, table;
    std::optional<std::string> output;
    bool decimalComma = false;
};

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The inputs of every row, in order.
class TInputsSink final : public TSampleSink {
public:
    void Begin(std::uint64_t, std::uint32_t inputs, std::uint32_t) override { FNumInput = inputs; }
    void Sample(std::span<const float> inputs, std::span<const float>) override
    {
        FInputs.insert(FInputs.end(), inputs.begin(), inputs.end());
    }
    std::uint32_t FNumInput = 0;
    std::vector<float> FInputs;
};

// A field as CSV writes it: quoted where it holds the delimiter, a quote, a line end or blanks
// at its ends, which a reader would take otherwise.
std::string CsvField(const std::string& field, char delimiter)
{
    const bool quote = field.find_first_of(std::string{delimiter, '"', '\n', '\r'}) != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' ||
                                           field.back() == '\t'));
    if (!quote) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void Predict(const TPredictOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.table);
    TOutputFiles files(TOutputFiles::TResults::Elsewhere);
    std::optional<TOutputFiles::TIndex> output;
    if (options.output) output = files.Add(*options.output);
    const auto net = LoadNetwork(options.network);
    const std::optional<TDataNames> names = ReadNamesBeside(options.network, net->GetNumInput(), net->GetNumOutput());
    if (!names)
        throw Exception(Tr("PredictCommand", "no names beside %1 (%2): the table's columns are found by the names "
                                             "that its training data was imported with")
                            .arg(QString::fromStdString(DisplayName(options.network)),
                                 QString::fromStdString(DisplayName(NamesArgument(options.network)))));
    TImportOptions import;
    import.inputsOnly = true;
    import.header = THeaderRow::Yes;
    MapColumnsLike(*names, NamesArgument(options.network), import);
    import.decimalComma = options.decimalComma;

    std::unique_ptr<std::FILE, TFileCloser> opened;
    std::FILE* table = stdin;
    if (options.table != "-") {
        opened.reset(std::fopen(options.table.c_str(), "rb"));
        if (!opened)
            throw Exception(Tr("PredictCommand", "cannot open: %1: %2")
                                .arg(QString::fromStdString(DisplayName(options.table)),
                                     QString::fromLocal8Bit(std::strerror(errno))));
        table = opened.get();
    }
    const std::string tableName = options.table == "-" ? TrS("PredictCommand", "standard input") : options.table;
    TInputsSink inputs;
    std::vector<std::vector<std::string>> rows;
    const TImportResult result = ImportTable(
        StreamSource(table, tableName), tableName, import, inputs, {},
        [&](const std::vector<std::string>& fields, std::uint64_t) { rows.push_back(fields); });

    // The header, then each row with its answer; the delimiter the table's.
    const char d = result.delimiter;
    const std::uint32_t numOutput = net->GetNumOutput();
    const bool classes = names->classes && numOutput > 1;
    std::string csv;
    const auto appendRow = [&](const std::vector<std::string>& fields) {
        for (const std::string& field : fields) csv += CsvField(field, d) + d;
    };
    if (result.names.inputs.size() != net->GetNumInput())
        throw Exception(Tr("PredictCommand", "the table's columns give %1 inputs where the network has %2")
                            .arg(QString::number(result.names.inputs.size()), QString::number(net->GetNumInput())));
    appendRow(result.columns);
    if (classes) {
        csv += CsvField(names->classColumn.empty() ? "class" : names->classColumn, d);
    } else {
        for (std::uint32_t k = 0; k < numOutput; ++k)
            csv += (k == 0 ? "" : std::string(1, d)) +
                   CsvField(names->outputs[k].empty() ? "output_" + std::to_string(k) : names->outputs[k], d);
    }
    csv += '\n';
    std::vector<float> outputs(numOutput);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        appendRow(rows[i]);
        net->Run(std::span<const float>(inputs.FInputs).subspan(i * inputs.FNumInput, inputs.FNumInput), outputs);
        if (classes) {
            const auto best = std::max_element(outputs.begin(), outputs.end());
            csv += CsvField(names->outputs[static_cast<std::size_t>(best - outputs.begin())], d);
        } else {
            for (std::uint32_t k = 0; k < numOutput; ++k) csv += (k == 0 ? "" : std::string(1, d)) + CNumber(outputs[k]);
        }
        csv += '\n';
    }
    if (output) {
        files.Write(*output, [&](const QString& path) { WriteText(path, csv); });
        files.Commit();
    } else {
        Print(csv);
    }
}

} // namespace

void AddPredictCommand(CLI::App& app)
{
    auto options = std::make_shared<TPredictOptions>();
    CLI::App* command = app.add_subcommand(
        "predict", TrS("PredictCommand",
                       "A network's answers for the rows of a table (CSV, TSV), its columns found by the names beside "
                       "the network (NET.names) as the import of its training data found them: each row with the "
                       "class, or the outputs in the data's units, appended as a column"));
    AddNetworkArgument(*command, options->network);
    command->add_option("TABLE", options->table, TrS("PredictCommand", "The table (- for standard input)"))
        ->required()
        ->check(FileName());
    AddOutputOption(*command, options->output,
                    TrS("PredictCommand", "Write the table with its answers to this file (default: standard output)"));
    command->add_flag("--decimal-comma", options->decimalComma,
                      TrS("PredictCommand", "Numbers are written with a decimal comma (0,5)"));
    command->callback([options] { Predict(*options); });
}
