// table: a saved network's answers for every pair of the task's operands, as the add command
// gives them.

#include "Arguments.h"
#include "FileNames.h"
#include "OutputFiles.h"
#include "AnswerMapFiles.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Task.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Absent png and svg options mean no answer-map picture is written.
struct TTableOptions {
    std::string network;
    bool json = false;
    std::optional<std::string> png, svg;  // the answer map's files
};

// The network is checked against the addition task's shape, and its outputs are computed once for
// every sample. The pictures are committed before the table is built or printed.
void Table(const TTableOptions& options)
{
    const TTask& task = AdditionTask();
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    TAnswerMapFiles maps(files, options.png, options.svg);
    const auto net = LoadNetwork(options.network);
    task.CheckShape(*net, options.network);
    const std::vector<float> outputs = task.Outputs(*net);
    maps.Write(task, outputs,
               Tr("TableCommand", "a %1 b as the network in %2 answers")
                   .arg(QString::fromStdString(task.Symbol()), TitleName(options.network)));
    files.Commit();

    // Each cell: the answer, then "*" for a wrong one or a blank; columns a blank apart at least.
    std::vector<QString> cells;
    std::vector<bool> rights;
    // Columns start 4 wide, and each cell widens them to its length plus one blank. A cell "12*"
    // of length 3 leaves the width at 4, while "-100 " of length 5 makes it 6.
    qsizetype width = 4;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const TSample& s = task.Samples()[k];
        rights.push_back(task.Answer(outputs[k]) == task.Expected(s.a, s.b));
        cells.push_back(task.AnswerText(outputs[k]) + (rights.back() ? " " : "*"));
        width = std::max(width, cells.back().size() + 1);
    }
    const auto column = [width](const QString& cell) { return cell.rightJustified(width).toStdString(); };

    int correct = 0;
    QJsonArray rows, row;
    // The header shows the operator, then each b value right-justified in a column. The dash rule
    // below it is width × Side long.
    std::string text = " " + task.Symbol() + "  |";
    for (int b = 0; b < task.Side(); ++b) text += column(QString::number(b) + " ");
    text += "\n----+" + std::string(static_cast<std::size_t>(width * task.Side()), '-') + "\n";
    // Samples must come row by row, with a fixed while b runs 0..Side-1. The row label is written
    // at b == 0, and the row is closed at b == Side-1.
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const TSample& s = task.Samples()[k];
        if (s.b == 0) text += QString::number(s.a).rightJustified(3).toStdString() + " |";
        correct += rights[k];
        // An output that gives no whole number has no answer: null.
        const std::optional<std::int64_t> answer = task.Answer(outputs[k]);
        row.append(answer ? QJsonValue(static_cast<qint64>(*answer)) : QJsonValue());
        text += column(cells[k]);
        if (s.b == task.Side() - 1) {
            rows.append(row);
            row = QJsonArray();
            text += "\n";
        }
    }
    const auto total = static_cast<int>(outputs.size());
    if (options.json) {
        // The JSON has the shape {"answers": [[row of a=0], ...], "correct": n, "total": m}, with
        // null where an output gave no whole number.
        const QJsonObject table{{"answers", rows}, {"correct", correct}, {"total", total}};
        Print(QJsonDocument(table).toJson(QJsonDocument::Indented).toStdString());
    } else {
        Print(text +
              Tr("TableCommand", "%1/%2 correct").arg(QString::number(correct), QString::number(total)).toStdString() +
              "\n");
    }
}

} // namespace

void AddTableCommand(CLI::App& app)
{
    auto options = std::make_shared<TTableOptions>();
    CLI::App* command = app.add_subcommand("table", TrS("TableCommand", "The network's answers for 0..10 + 0..10"));
    AddNetworkArgument(*command, options->network);
    AddJsonOption(*command, options->json);
    AddPictureOption(*command, "--png", options->png,
                     TrS("TableCommand", "Write the answer map, an 800 x 700 picture, to this PNG file"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png"));
    AddPictureOption(*command, "--svg", options->svg, TrS("TableCommand", "Write the answer map to this SVG file"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".svg"));
    command->callback([options] { Table(*options); });
}
