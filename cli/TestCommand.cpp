// test: a network's error on a data file, without training; with classes, how well it tells
// them apart; with --fixed, the error that its fixed-point version (export --fixed) has, as the
// library's fixed-point build runs it.

#include "Arguments.h"
#include "Evaluation.h"
#include "EvaluationText.h"
#include "FileNames.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "OwnPrograms.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonDocument>

#include <limits>
#include <optional>

namespace {

// The --fixed option excludes classes, threshold, confusion and predictions, as set up in
// AddTestCommand.
struct TTestOptions {
    std::string network, data;
    bool json = false, fixed = false;
    bool classes = false;
    std::optional<float> threshold;
    std::optional<std::string> confusion, predictions;
};

// Output files are registered before the network is loaded or evaluated, so a bad output name is
// refused before any work. Evaluation runs once, and its result feeds the picture, the CSV and the
// printed report.
void Test(const TTestOptions& options)
{
    // The network and the data cannot both come from standard input.
    RefuseTwoStandardInputs(options.network, options.data);
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> picture;
    if (options.confusion) picture = files.Add(*options.confusion);
    std::optional<TOutputFiles::TIndex> predictions;
    if (options.predictions) predictions = files.Add(*options.predictions);
    const auto net = LoadNetwork(options.network);
    // One pass over the samples: standard input is streamed, not spooled, unless the
    // fixed-point helper program, which opens the file itself, reads it.
    const TInputFile data(options.data, options.fixed ? TInputFile::TReads::Many : TInputFile::TReads::Once);
    TEvaluationOptions evaluation;
    if (options.fixed) {
        // The fixed-point network's warnings go to standard error before evaluation, apart from
        // the results.
        evaluation.fixed = MakeFixedNetwork(*net);
        evaluation.fixedProgram = FixedPointProgram();
        for (const std::string& warning : evaluation.fixed->warnings) Warn(warning);
    }
    // A confusion picture needs the class report, since the picture reads result.classes.
    evaluation.classReport = options.classes || options.confusion;
    evaluation.predictions = options.predictions.has_value();
    evaluation.threshold = options.threshold;
    // Class names come from the side-car beside the data, else the one beside the network. There
    // are none when neither says that the outputs are classes.
    evaluation.classNames = ClassNamesBeside(options.data, options.network, net->GetNumInput(), net->GetNumOutput());
    // Evaluate reads the samples from the path that data.Use hands over. With TReads::Once that
    // path is read in a single pass.
    const TEvaluation result = data.Use(
        [&](const QString& path) { return ReadPointingToFormat(path, [&] { return Evaluate(*net, path, evaluation); }); });
    // The title's accuracy is taken from result.classes, which this code only reads because the
    // class report was requested whenever --confusion is given.
    if (picture)
        files.Write(*picture, [&](const QString& path) {
            const QString title = Tr("TestCommand", "test %1 on %2: accuracy %3")
                                      .arg(TitleName(options.network), TitleName(options.data),
                                           QString::fromStdString(CNumber(result.classes->Accuracy())));
            WriteConfusionMatrix(path, *options.confusion, *result.classes, title);
        });
    if (predictions)
        files.Write(*predictions, [&](const QString& path) { WriteText(path, PredictionsCsv(result, net->GetNumOutput())); });
    files.Commit();
    // The report is printed after the commit, so it appears only once the picture and CSV are in
    // place.
    Print(options.json ? QJsonDocument(EvaluationJson(result)).toJson(QJsonDocument::Indented).toStdString()
                       : EvaluationText(result));
}

} // namespace

void AddTestCommand(CLI::App& app)
{
    auto options = std::make_shared<TTestOptions>();
    CLI::App* command = app.add_subcommand(
        "test", TrS("TestCommand",
                    "A network's error on a training-data file, without training: mean squared error, bit fails, "
                    "largest error per output; for outputs that are not classes, the mean squared and absolute "
                    "errors in the data's units and R² per output"));
    AddNetworkArgument(*command, options->network);
    AddDataArgument(*command, options->data);
    AddJsonOption(*command, options->json);
    // The flag's option is kept so that the options below can exclude it. Each of them has no
    // meaning for the fixed-point evaluation.
    CLI::Option* fixedFlag =
        command->add_flag("--fixed", options->fixed,
                          TrS("TestCommand", "The error of the network in fixed point (export --fixed), as the "
                                             "library's fixed-point build runs it"));
    // With equal largest outputs, the first one wins. A single output is split into two classes at
    // the threshold.
    command->add_flag("--classes", options->classes,
                      TrS("TestCommand",
                          "The outputs are classes: also accuracy, each class's precision, recall and F1, and the "
                          "confusion matrix; the largest output wins (the first of equal ones), a single output "
                          "decides between two classes at --threshold. Given where a side-car of names (DATA.names "
                          "or NET.names) says so, or where the data's several outputs are one-hot; the classes are "
                          "named from the side-car"))
        ->excludes(fixedFlag);
    // Without --threshold, the middle of the output's range is used. The check only bounds the
    // value to finite floats.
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
    command
        ->add_option("--predictions", options->predictions,
                     TrS("TestCommand", "Write each sample's desired and answered outputs, in the data's units, to "
                                        "this CSV file"))
        ->check(FileName())
        ->check(NotStandardOutput())
        ->type_name("FILE")
        ->excludes(fixedFlag);
    command->callback([options] { Test(*options); });
}
