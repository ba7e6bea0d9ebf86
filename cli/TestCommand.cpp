// test: a network's error on a data file, without training; with classes, how well it tells
// them apart; with --fixed, the error that its fixed-point version (export --fixed) has, as the
// library's fixed-point build runs it.

#include "Arguments.h"
#include "Classes.h"
#include "FileNames.h"
#include "FixedExport.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "OwnPrograms.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <limits>
#include <optional>

namespace {

struct TTestOptions {
    std::string network, data;
    bool json = false, fixed = false;
    bool classes = false;
    std::optional<float> threshold;
    std::optional<std::string> confusion;
};

// The classes' names: the data's side-car's, else the network's, where one says its outputs are
// classes; none (the outputs' numbers) otherwise. Whether one said so.
std::pair<std::vector<std::string>, bool> ClassNames(const TTestOptions& options, const TBroxFann& net)
{
    const std::uint32_t in = net.GetNumInput(), out = net.GetNumOutput();
    std::optional<TDataNames> names = ReadNamesBeside(options.data, in, out);
    if (!names || !names->classes) names = ReadNamesBeside(options.network, in, out);
    if (names && names->classes) return {names->outputs, true};
    return {{}, false};
}

void Test(const TTestOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.data);
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> picture;
    if (options.confusion) picture = files.Add(*options.confusion);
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
    auto [names, named] = ClassNames(options, *net);
    // A report where it is asked for, where the names say that the outputs are classes, or where
    // the data's outputs turn out one-hot: with several outputs the samples are tallied anyway and
    // the data decides once read. The fixed-point run, in a program of its own, reports its error
    // alone.
    const bool asked = options.classes || options.confusion || options.threshold || named;
    std::optional<TClassTally> tally;
    if (!fixed && (asked || net->GetNumOutput() > 1))
        tally.emplace(net->GetNumOutput(), std::move(names), options.threshold.value_or(net->OutputMiddle()));
    const TTestResult result = fixed ? fixedResult.test : data.Use([&](const QString& path) {
        return ReadPointingToFormat(path, [&] {
            if (!tally) return net->TestOnFile(path);
            return net->TestOnFile(path, [&](std::span<const float> outputs, std::span<const float> desired) {
                tally->Add(outputs, desired);
            });
        });
    });
    if (tally && !asked && !tally->DesiredOneHot()) tally.reset();
    if (picture)
        files.Write(*picture, [&](const QString& path) {
            const QString title = Tr("TestCommand", "test %1 on %2: accuracy %3")
                                      .arg(TitleName(options.network), TitleName(options.data),
                                           QString::fromStdString(CNumber(tally->Report().Accuracy())));
            WriteConfusionMatrix(path, *options.confusion, tally->Report(), title);
        });
    files.Commit();
    // A scaled network is measured as it trains, on scaled values, but its largest errors are in
    // the data's own units: each figure says which.
    const bool scaled = net->HasScaling();
    if (options.json) {
        const QString measured = scaled ? QStringLiteral("scaled") : QStringLiteral("raw");
        QJsonArray maxError;
        for (const float e : result.MaxError) maxError.append(JsonNumber(e));
        QJsonObject test{{"samples", static_cast<qint64>(result.Samples)},
                         {"mse", JsonNumber(result.MSE)},
                         {"bit_fail", static_cast<qint64>(result.BitFail)},
                         {"bit_fail_limit", JsonNumber(result.BitFailLimit)},
                         {"max_error", maxError},
                         {"units", QJsonObject{{"mse", measured}, {"bit_fail", measured}, {"max_error", "raw"}}}};
        if (fixed) {
            test.insert("decimal_point", fixed->decimalPoint);
            test.insert("inputs_out_of_range", static_cast<qint64>(fixedResult.inputsOutOfRange));
        }
        if (tally) test.insert("classification", ClassReportJson(tally->Report()));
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
    const QString mse = QString::fromStdString(CNumber(result.MSE));
    const QString bitFail = QString::number(result.BitFail), limit = QString::fromStdString(CNumber(result.BitFailLimit));
    Print(fixedLines + Tr("TestCommand", "samples: %1").arg(QString::number(result.Samples)).toStdString() + "\n" +
          (scaled ? Tr("TestCommand", "mse (scaled units): %1") : Tr("TestCommand", "mse: %1")).arg(mse).toStdString() +
          "\n" +
          (scaled ? Tr("TestCommand", "bit fail (scaled units): %1 (limit %2)")
                  : Tr("TestCommand", "bit fail: %1 (limit %2)"))
              .arg(bitFail, limit)
              .toStdString() +
          "\n" +
          (scaled ? TrS("TestCommand", "largest error per output (the data's units):")
                  : TrS("TestCommand", "largest error per output:")) +
          maxError + "\n" + (tally ? "\n" + ClassReportText(tally->Report()) : std::string()));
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
    CLI::Option* fixedFlag =
        command->add_flag("--fixed", options->fixed,
                          TrS("TestCommand", "The error of the network in fixed point (export --fixed), as the "
                                             "library's fixed-point build runs it"));
    command->add_flag("--classes", options->classes,
                      TrS("TestCommand",
                          "The outputs are classes: also accuracy, each class's precision, recall and F1, and the "
                          "confusion matrix; the largest output wins (the first of equal ones), a single output "
                          "decides between two classes at --threshold. Given where a side-car of names (DATA.names "
                          "or NET.names) says so, or where the data's several outputs are one-hot; the classes are "
                          "named from the side-car"))
        ->excludes(fixedFlag);
    command
        ->add_option("--threshold", options->threshold,
                     TrS("TestCommand", "A single output's class is 1 from this value on, else 0 (default: the "
                                        "middle of the output's range)"))
        ->excludes(fixedFlag)
        ->check(FloatBetween(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
    AddPictureOption(*command, "--confusion", options->confusion,
                     TrS("TestCommand", "Picture of the confusion matrix (.png or .svg)"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png") | EndsIn(".svg"))
        ->excludes(fixedFlag);
    command->callback([options] { Test(*options); });
}
