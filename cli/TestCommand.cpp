// test: a network's error on a data file, without training.

#include "Arguments.h"
#include "FileNames.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace {

struct TTestOptions {
    std::string network, data;
    bool json = false;
};

void Test(const TTestOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.data);
    const auto net = LoadNetwork(options.network);
    // One pass over the samples: standard input is streamed, not spooled.
    const TInputFile data(options.data, TInputFile::TReads::Once);
    const TTestResult result = data.Use([&](const QString& path) { return net->TestOnFile(path); });
    if (options.json) {
        QJsonArray maxError;
        for (const float e : result.MaxError) maxError.append(JsonNumber(e));
        const QJsonObject test{{"samples", static_cast<qint64>(result.Samples)},
                               {"mse", JsonNumber(result.MSE)},
                               {"bit_fail", static_cast<qint64>(result.BitFail)},
                               {"bit_fail_limit", JsonNumber(result.BitFailLimit)},
                               {"max_error", maxError}};
        Print(QJsonDocument(test).toJson(QJsonDocument::Indented).toStdString());
        return;
    }
    std::string maxError;
    for (const float e : result.MaxError) maxError += ' ' + CNumber(e);
    Print(Tr("TestCommand", "samples: %1").arg(QString::number(result.Samples)).toStdString() + "\n" +
          Tr("TestCommand", "mse: %1").arg(QString::fromStdString(CNumber(result.MSE))).toStdString() + "\n" +
          Tr("TestCommand", "bit fail: %1 (limit %2)")
                  .arg(QString::number(result.BitFail), QString::fromStdString(CNumber(result.BitFailLimit)))
                  .toStdString() +
          "\n" + TrS("TestCommand", "largest error per output:") + maxError + "\n");
}

} // namespace

void AddTestCommand(CLI::App& app)
{
    auto options = std::make_shared<TTestOptions>();
    CLI::App* command = app.add_subcommand(
        "test", TrS("TestCommand",
                    "A network's error on a training-data file, without training: mean squared error, bit fails, "
                    "largest error per output"));
    AddNetworkArgument(*command, options->network);
    AddDataArgument(*command, options->data);
    AddJsonOption(*command, options->json);
    command->callback([options] { Test(*options); });
}
