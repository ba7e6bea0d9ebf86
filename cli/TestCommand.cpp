// test: a network's error on a data file, without training; with --fixed, the error that its
// fixed-point version (export --fixed) has, as the library's fixed-point build runs it.

#include "Arguments.h"
#include "FileNames.h"
#include "FixedExport.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "OwnPrograms.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <optional>

namespace {

struct TTestOptions {
    std::string network, data;
    bool json = false, fixed = false;
};

void Test(const TTestOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.data);
    const auto net = LoadNetwork(options.network);
    // One pass over the samples: standard input is streamed, not spooled, unless the
    // fixed-point helper program, which opens the file itself, reads it.
    const TInputFile data(options.data, options.fixed ? TInputFile::TReads::Many : TInputFile::TReads::Once);
    std::optional<TFixedNetwork> fixed;
    TFixedTestResult fixedResult;
    if (options.fixed) {
        fixed = MakeFixedNetwork(*net);
        for (const std::string& warning : fixed->warnings) Warn(warning);
        fixedResult = data.Use([&](const QString& path) { return TestFixed(*fixed, path, FixedPointProgram()); });
    }
    const TTestResult result =
        fixed ? fixedResult.test : data.Use([&](const QString& path) { return net->TestOnFile(path); });
    if (options.json) {
        QJsonArray maxError;
        for (const float e : result.MaxError) maxError.append(JsonNumber(e));
        QJsonObject test{{"samples", static_cast<qint64>(result.Samples)},
                         {"mse", JsonNumber(result.MSE)},
                         {"bit_fail", static_cast<qint64>(result.BitFail)},
                         {"bit_fail_limit", JsonNumber(result.BitFailLimit)},
                         {"max_error", maxError}};
        if (fixed) {
            test.insert("decimal_point", fixed->decimalPoint);
            test.insert("inputs_out_of_range", static_cast<qint64>(fixedResult.inputsOutOfRange));
        }
        Print(QJsonDocument(test).toJson(QJsonDocument::Indented).toStdString());
        return;
    }
    std::string maxError;
    for (const float e : result.MaxError) maxError += ' ' + CNumber(e);
    std::string fixedLines;
    if (fixed) {
        fixedLines = Tr("TestCommand", "decimal point: %1").arg(fixed->decimalPoint).toStdString() + "\n";
        // The library warns that sums of such inputs may overflow 32 bits.
        if (fixedResult.inputsOutOfRange > 0)
            fixedLines += Tr("TestCommand", "inputs outside -1..1, where the fixed-point sums may overflow: %1")
                              .arg(QString::number(fixedResult.inputsOutOfRange))
                              .toStdString() +
                          "\n";
    }
    Print(fixedLines + Tr("TestCommand", "samples: %1").arg(QString::number(result.Samples)).toStdString() + "\n" +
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
    command->add_flag("--fixed", options->fixed,
                      TrS("TestCommand", "The error of the network in fixed point (export --fixed), as the "
                                         "library's fixed-point build runs it"));
    command->callback([options] { Test(*options); });
}
