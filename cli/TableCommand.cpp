// table: a saved network's answers for every sum of 0..10, as the add command gives them.

#include "AnswerMapFiles.h"
#include "CliSupport.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "TovrimCommands.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

struct TTableOptions {
    std::string network;
    bool json = false;
    std::optional<std::string> png, svg;  // the answer map's files
};

void Table(const TTableOptions& options)
{
    TOutputFiles files;
    TAnswerMapFiles maps(files, options.png, options.svg);
    TTovrimCommands commands;
    commands.SetNetwork(LoadNetwork(options.network));
    maps.Write(commands.Network(), QStringLiteral("a + b as the network in %1 answers").arg(TitleName(options.network)));
    files.Commit();
    int correct = 0;
    QJsonArray rows, row;
    std::string text = " +  |";
    for (int b = 0; b <= 10; ++b) text += QString::number(b).rightJustified(4).toStdString();
    text += "\n----+" + std::string(44, '-') + "\n";
    for (const TSample& s : Samples) {
        if (s.b == 0) text += QString::number(s.a).rightJustified(3).toStdString() + " |";
        const QString answer = *commands.Add(QString::number(s.a), QString::number(s.b));
        const bool right = answer == QString::number(s.a + s.b);
        correct += right;
        row.append(answer.toInt());
        // A wrong answer is marked with "*".
        text += (answer + (right ? " " : "*")).rightJustified(4).toStdString();
        if (s.b == 10) {
            rows.append(row);
            row = QJsonArray();
            text += "\n";
        }
    }
    if (options.json) {
        const QJsonObject table{{"answers", rows}, {"correct", correct}, {"total", int(Samples.size())}};
        Print(QJsonDocument(table).toJson(QJsonDocument::Indented).toStdString());
    } else {
        Print(text + std::to_string(correct) + "/" + std::to_string(Samples.size()) + " correct\n");
    }
}

} // namespace

void AddTableCommand(CLI::App& app)
{
    auto options = std::make_shared<TTableOptions>();
    CLI::App* command = app.add_subcommand("table", "The network's answers for 0..10 + 0..10");
    command->add_option("NET", options->network, "Network file (- for standard input)")->required();
    command->add_flag("--json", options->json, "Write JSON");
    command->add_option("--png", options->png, "Write the answer map, an 800 x 700 picture, to this PNG file")
        ->check(NotStandardOutput());
    command->add_option("--svg", options->svg, "Write the answer map to this SVG file")->check(NotStandardOutput());
    command->callback([options] { Table(*options); });
}
